#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace prelvan {

// Reading and writing program files as bytes. Failures carry the file name and the system's reason.
struct FileResult {
    bool ok = false;
    QString error; // e.g. "Не удалось открыть файл /a/b.nc: No such file or directory"
};

// Reads the whole file.
FileResult readBytes(const QString& path, std::string& bytes);

// Writes through a temporary file in the same folder: the file that was there is replaced only by
// a complete one.
FileResult writeBytes(const QString& path, std::string_view bytes);

// Turns every CR LF, lone CR and lone LF into CR LF: the line breaks of common/ProgramLines.h.
std::string normalizeLineBreaks(std::string_view bytes);

} // namespace prelvan

#pragma once

#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <sys/stat.h>

namespace prelvan {

// Reading and writing program files as bytes, with the system's reason for every failure.

// A file name as the system spells it: bytes on POSIX, whatever they are (a name in code page
// 1251 on a UTF-8 system included). The command line passes its arguments through unchanged;
// names from Qt (the file dialogs) come through QFile::encodeName.
using FilePath = std::filesystem::path;
FilePath filePathFromQt(const QString& name);

struct FileResult {
    bool ok = true;
    std::string action; // what failed, UTF-8: "Не удалось записать файл"
    FilePath path;
    std::string reason;        // why: the system's text ("No space left on device") or our own
    bool systemReason = false; // the reason is in the locale's encoding rather than UTF-8

    // "<action> <path>: <reason>" with the path's own bytes, for the command line.
    std::string messageBytes() const;
    // The same for the windows.
    QString message() const;
};

// The largest text a command takes in: a quarter of the memory the process may use, since a text
// is held more than once (input and result, or editor and file). The environment variable
// PRELVAN_MAX_TEXT_BYTES sets it instead (tests use a small one).
std::uint64_t maxTextBytes();

// Reads the whole file. A file larger than maxTextBytes() is refused with its size before anything
// is read; a file without a size (a FIFO, a device, /proc) is read in steps and refused as soon as
// it passes the limit.
FileResult readBytes(const FilePath& path, std::string& bytes);
FileResult readBytes(const QString& path, std::string& bytes);
// The same from an open descriptor (standard input); name is used in messages.
FileResult readDescriptor(int fd, const FilePath& name, std::string& bytes);

// What a write does with an existing target that is not a regular file (a FIFO, a device).
enum class SpecialTarget {
    WriteThrough, // write the bytes into it, as shell redirection would (the command line)
    Refuse,       // refuse with a message (the windows: a Save must not feed a device)
};

// Writes bytes to a file. A symbolic link is followed to the file it names. A regular or new file
// is written through a temporary file in its own folder and renamed over it, so the file that was
// there is replaced only by a complete one (it keeps its permissions); an existing read-only file
// is refused. Other targets as `special` says; a folder is refused.
FileResult writeBytes(const FilePath& path, std::string_view bytes, SpecialTarget special);
FileResult writeBytes(const QString& path, std::string_view bytes, SpecialTarget special);
// A regular or new file replaced through a temporary file in its own folder, written in steps:
// the file that was there changes only at finish(), for a complete text, and keeps its
// permissions. A replacement dropped unfinished, or one whose step fails, removes its temporary
// file and leaves the target as it was. writeBytes is one of these written in one step.
class FileReplacement {
public:
    FileReplacement() = default;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    ~FileReplacement();

    // Follows links to the target and creates the temporary file for it. A folder is refused, as
    // is an existing read-only file; an existing target that is no regular file (a device, a
    // FIFO) sets notAFile and creates nothing: such a target is written into, not replaced.
    FileResult begin(const FilePath& path, bool& notAFile);
    FileResult write(std::string_view bytes);
    // Flushes the text to disk and renames it over the target.
    FileResult finish();
    // The name the links led to.
    const FilePath& target() const { return target_; }

private:
    void drop();
    FileResult fail(int error);

    FilePath target_;
    FilePath temporary_;
    std::optional<struct stat> existing_;
    int fd_ = -1;
};

// Writes all bytes to an open descriptor (standard output); name is used in messages.
FileResult writeDescriptor(int fd, const FilePath& name, std::string_view bytes);

// True when both names lead to the same existing file (links followed, hard links included).
bool sameFile(const FilePath& a, const FilePath& b);

// Turns every CR LF, lone CR and lone LF into CR LF: the line breaks of common/ProgramLines.h.
std::string normalizeLineBreaks(std::string_view bytes);

} // namespace prelvan

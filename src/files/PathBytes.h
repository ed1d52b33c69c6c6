#pragma once

#include "files/TextFile.h"

#include <string>
#include <string_view>
#include <vector>

namespace prelvan {

// The one place where a file name turns into bytes and back: on POSIX the bytes are the name
// itself, on Windows the wide name in UTF-8.
FilePath pathFromBytes(std::string_view bytes);
std::string bytesOfPath(const FilePath& path);

// The program's arguments as bytes of the same form (on Windows from the wide command line, so
// that a name outside the ANSI code page arrives whole), without the program's name.
std::vector<std::string> programArguments(int argc, char** argv);
// Standard input and output carry bytes as they are (no CR LF translation on Windows).
void useBinaryStandardStreams();

} // namespace prelvan

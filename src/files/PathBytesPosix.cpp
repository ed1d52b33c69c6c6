/*
 * Passes names and arguments through byte for byte, with no check or conversion of their encoding.
 */
#include "files/PathBytes.h"

namespace prelvan {

FilePath pathFromBytes(std::string_view bytes)
{
    return FilePath(std::string(bytes));
}

std::string bytesOfPath(const FilePath& path)
{
    return path.native();
}

std::vector<std::string> programArguments(int argc, char** argv)
{
    // With argc 0 the range is empty.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void useBinaryStandardStreams() {}

} // namespace prelvan

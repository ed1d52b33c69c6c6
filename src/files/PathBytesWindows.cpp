/*
 * Converts between UTF-8 bytes and the wide strings Windows uses, for paths and arguments alike.
 * Both converters call the system twice: once without a buffer to learn the length, then to fill a
 * string of that size.
 */
#include "files/PathBytes.h"

#include <cstdio>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h> // after windows.h, which it needs

namespace prelvan {

namespace {

std::wstring wideFromUtf8(std::string_view bytes)
{
    // The system call reports an error for length 0, so an empty text returns before it.
    if (bytes.empty())
        return {};
    // With an explicit input length no terminator is counted, so the result has exactly the
    // converted characters.
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    std::wstring wide(std::size_t(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), int(bytes.size()), wide.data(), length);
    return wide;
}

std::string utf8FromWide(std::wstring_view wide)
{
    if (wide.empty())
        return {};
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(std::size_t(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), bytes.data(), length, nullptr, nullptr);
    return bytes;
}

} // namespace

FilePath pathFromBytes(std::string_view bytes)
{
    return FilePath(wideFromUtf8(bytes));
}

std::string bytesOfPath(const FilePath& path)
{
    return utf8FromWide(path.native());
}

std::vector<std::string> programArguments(int, char**)
{
    int count = 0;
    wchar_t** const wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> args;
    // Index 0 is the program's name. A command line that could not be split gives null and so an
    // empty list.
    for (int i = 1; wide != nullptr && i < count; ++i)
        args.push_back(utf8FromWide(wide[i]));
    ::LocalFree(wide);
    return args;
}

void useBinaryStandardStreams()
{
    ::_setmode(_fileno(stdin), _O_BINARY);
    ::_setmode(_fileno(stdout), _O_BINARY);
    ::_setmode(_fileno(stderr), _O_BINARY);
}

} // namespace prelvan

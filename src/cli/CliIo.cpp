#include "cli/CliIo.h"

#include "platform/TextFile.h"

#include <istream>
#include <ostream>

namespace prelvan::cli {

std::optional<std::string> readInput(const std::string& path, Streams io)
{
    if (path.empty() || path == "-") {
        std::string bytes;
        char chunk[1 << 16];
        while (io.in.read(chunk, sizeof chunk) || io.in.gcount() > 0)
            bytes.append(chunk, static_cast<std::size_t>(io.in.gcount()));
        return bytes;
    }
    std::string bytes;
    const FileResult read = readBytes(QString::fromLocal8Bit(path), bytes);
    if (!read.ok) {
        io.err << "prelvan-cli: " << read.error.toStdString() << "\n";
        return std::nullopt;
    }
    return bytes;
}

bool writeOutput(const std::string& path, const std::string& bytes, Streams io)
{
    if (path.empty() || path == "-") {
        io.out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        io.out.flush();
        return static_cast<bool>(io.out);
    }
    const FileResult written = writeBytes(QString::fromLocal8Bit(path), bytes);
    if (!written.ok)
        io.err << "prelvan-cli: " << written.error.toStdString() << "\n";
    return written.ok;
}

} // namespace prelvan::cli

/*
 * Carries bytes between the commands and their files or standard streams. An empty path or "-"
 * means a standard stream, which is used through the C++ stream or, with systemStreams set,
 * through its descriptor; other paths go to the file layer. Failed reads, writes and commits are
 * reported on io.err here, so a caller has only to look at the result and choose its exit code.
 */
#include "cli/CliIo.h"

#include "cli/CliTexts.h"
#include "files/PathBytes.h"
#include "files/TextFile.h"

#include <istream>
#include <ostream>
#include <utility>

#include <unistd.h>

namespace prelvan::cli {

namespace {

bool isStandardStream(const std::string& path)
{
    return path.empty() || path == "-";
}

// Says why the input could not be read.
bool reportRead(const std::string& path, const FileResult& read, Streams io)
{
    if (!read.ok) {
        if (isStandardStream(path))
            io.err << "prelvan-cli: cannot read standard input: " << fileReasonText(read) << "\n";
        else
            io.err << "prelvan-cli: " << fileFailureText(read) << "\n";
    }
    return read.ok;
}

} // namespace

std::optional<std::string> readInput(const std::string& path, Streams io)
{
    std::string bytes;
    if (isStandardStream(path) && !io.systemStreams) {
        char chunk[1 << 16];
        // The last read usually comes up short and fails, yet has delivered bytes, hence the
        // second condition. For 70000 bytes the reads give 65536, then 4464, then 0, which ends
        // the loop.
        while (io.in.read(chunk, sizeof chunk) || io.in.gcount() > 0)
            bytes.append(chunk, static_cast<std::size_t>(io.in.gcount()));
        return bytes;
    }
    const FileResult read = isStandardStream(path) ? readDescriptor(STDIN_FILENO, "standard input", bytes)
                                                   : readBytes(pathFromBytes(path), bytes);
    if (!reportRead(path, read, io))
        return std::nullopt;
    return bytes;
}

bool openInput(const std::string& path, MappedText& text, Streams io)
{
    if (isStandardStream(path)) {
        // Standard input is read whole and its bytes are moved into `text`, so the caller works
        // with a MappedText in both cases. A failure has been reported by readInput already.
        auto bytes = readInput(path, io);
        if (bytes)
            text.adopt(std::move(*bytes));
        return bytes.has_value();
    }
    return reportRead(path, text.open(pathFromBytes(path)), io);
}

bool inputUnchanged(const MappedText& text, Streams io)
{
    const FileResult unchanged = text.unchanged();
    if (!unchanged.ok)
        io.err << "prelvan-cli: " << fileFailureText(unchanged) << "\n";
    return unchanged.ok;
}

bool readInputInSteps(const std::string& path, ByteReceiver& receiver, Streams io)
{
    if (isStandardStream(path) && !io.systemStreams) {
        constexpr std::size_t kStep = 1 << 16;
        for (;;) {
            // The bytes are read straight into the receiver's own space, and took then tells it
            // how many of the kStep bytes were filled.
            char* const room = receiver.room(kStep);
            io.in.read(room, kStep);
            const auto got = static_cast<std::size_t>(io.in.gcount());
            // A receiver that wants no more ends the reading early, and that counts as success
            // just as the end of input does.
            if (got == 0 || !receiver.took(got))
                return true;
        }
    }
    const FileResult read = isStandardStream(path)
                                ? readDescriptorInSteps(STDIN_FILENO, "standard input", receiver)
                                : readInSteps(pathFromBytes(path), receiver);
    return reportRead(path, read, io);
}

bool writeOutput(const std::string& path, const std::string& bytes, Streams io)
{
    if (isStandardStream(path) && !io.systemStreams) {
        io.out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Without the flush, a failure to write bytes still held in the buffer would show only
        // after the state has been tested.
        io.out.flush();
        if (!io.out)
            io.err << "prelvan-cli: cannot write standard output\n";
        return static_cast<bool>(io.out);
    }
    if (isStandardStream(path)) {
        io.out.flush(); // anything the stream holds goes first
        const FileResult written = writeDescriptor(STDOUT_FILENO, "standard output", bytes);
        if (!written.ok)
            io.err << "prelvan-cli: cannot write standard output: " << fileReasonText(written) << "\n";
        return written.ok;
    }
    const FileResult written = writeBytes(pathFromBytes(path), bytes, SpecialTarget::WriteThrough);
    // Told before the outcome of the write, since leftover files may have been removed even if the
    // write then failed.
    reportStaleRemoved(written.staleRemoved, path, io);
    if (!written.ok)
        io.err << "prelvan-cli: " << fileFailureText(written) << "\n";
    return written.ok;
}

// False has two meanings: the output is standard output, which is not streamed through here, or
// the file could not be started. Neither is reported here, so the caller must be ready to go on
// without `output`.
bool startStreamedOutput(const std::string& path, StreamedFileWrite& output, Streams io)
{
    if (isStandardStream(path))
        return false;
    const bool started = output.start(pathFromBytes(path));
    // Asked for after start and whatever its result, so that removed files are mentioned even when
    // the output could not be started.
    reportStaleRemoved(output.staleRemoved(), path, io);
    return started;
}

bool finishStreamedOutput(StreamedFileWrite& output, Streams io)
{
    const FileResult written = output.commit();
    if (!written.ok)
        io.err << "prelvan-cli: " << fileFailureText(written) << "\n";
    return written.ok;
}

// Says nothing for a count of 0; 1 gives "removed 1 temporary file" and 3 gives "removed 3
// temporary files". The message goes to io.err, which keeps it out of a result written to standard
// output.
void reportStaleRemoved(std::size_t count, const std::string& where, Streams io)
{
    if (count == 0)
        return;
    io.err << "prelvan-cli: removed " << count << (count == 1 ? " temporary file" : " temporary files")
           << " left by stopped runs: " << where << "\n";
}

} // namespace prelvan::cli

#pragma once

#include "cli/Cli.h"
#include "files/MappedText.h"
#include "files/StreamedFileWrite.h"
#include "files/TextFile.h"

#include <cstddef>
#include <optional>
#include <string>

namespace prelvan::cli {

// Reads the whole input as bytes: the file at path (the system's bytes), or standard input for
// "" and "-". On failure writes a message with the system's reason to io.err and returns nothing.
std::optional<std::string> readInput(const std::string& path, Streams io);
// The whole input for a command that reads it through once: a file is mapped (files/MappedText.h),
// standard input read as above. False after a message, as readInput.
bool openInput(const std::string& path, MappedText& text, Streams io);
// After the work on it, before its result goes anywhere: false after a message when the input
// file changed while it was being read.
bool inputUnchanged(const MappedText& text, Streams io);
// The same in steps into receiver, for a command that needs each byte once; false after a
// message, as readInput. A receiver that stops the reading ends it early (true).
bool readInputInSteps(const std::string& path, ByteReceiver& receiver, Streams io);

// Writes bytes to the file at path (see writeBytes: a regular file is replaced only by a complete
// one, a FIFO or device is written into), or to standard output for "" and "-". On failure writes
// a message naming the file and the system's reason to io.err and returns false.
bool writeOutput(const std::string& path, const std::string& bytes, Streams io);

// Starts writing a result to the file at path while it is made (and says when that removed
// temporary files of stopped runs). False for standard output and for targets writeOutput serves
// better (a device, or one that cannot be replaced, whose message writeOutput gives).
bool startStreamedOutput(const std::string& path, StreamedFileWrite& output, Streams io);
// Puts the streamed result in place; on failure writes a message like writeOutput's.
bool finishStreamedOutput(StreamedFileWrite& output, Streams io);

// Says on one line that writing to `where` (a file or the folder of a split) removed temporary
// files that stopped runs had left.
void reportStaleRemoved(std::size_t count, const std::string& where, Streams io);

} // namespace prelvan::cli

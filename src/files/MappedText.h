#pragma once

#include "files/TextFile.h"

#include <string>
#include <string_view>

namespace prelvan {

// A file's whole text for a command that reads it through once (a run of the command line). A
// regular file is mapped rather than read: its text then costs neither a copy nor fresh memory,
// whose first touch is much of a run's time on a virtual machine (the pages are the system's
// cache of the file). Anything else (standard input, a FIFO, an empty file, a file that cannot be
// mapped) is read, from the one open, as readBytes reads it.
//
// A mapped file cut short by another program while it is mapped would end the process with
// SIGBUS at the first byte past its new end; here those bytes read as zeros instead, and
// unchanged() tells. Call unchanged() after the work and before its result is put anywhere.
class MappedText {
public:
    MappedText() = default;
    MappedText(const MappedText&) = delete;
    MappedText& operator=(const MappedText&) = delete;
    ~MappedText();

    // Maps or reads the file; refused as readBytes refuses.
    FileResult open(const FilePath& path);
    // Takes bytes read elsewhere (standard input).
    void adopt(std::string bytes);

    std::string_view bytes() const { return mapped_ ? std::string_view(mapped_, size_) : read_; }
    bool isMapped() const { return mapped_ != nullptr; }
    // The work is done with the text in [begin, end) for now: the mapping's pages there leave the
    // process (the system's cache keeps them, and a later read maps them back), so that a long
    // text does not stay in its memory whole. The page that holds `end` stays.
    void letGo(std::size_t begin, std::size_t end);

    // A failure when the mapped file was cut short, grew or was written to since open(): what was
    // read may then mix the old text and the new. A text that was read is always unchanged.
    FileResult unchanged() const;

private:
    void unmap();

    FilePath path_;
    const char* mapped_ = nullptr;
    std::size_t size_ = 0;
    int slot_ = -1; // where the mapping is watched for SIGBUS
    int fd_ = -1;   // kept open to ask the file's state at the end
    struct stat opened_ {};
    std::string read_;
};

} // namespace prelvan

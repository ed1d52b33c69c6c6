#pragma once

#include "common/Cancel.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <sys/stat.h>

namespace prelvan {

// Reading and writing program files as bytes, with the system's reason for every failure.

// A file name as the system spells it. Its bytes (files/PathBytes.h) are the system's own on POSIX,
// whatever they are (a name in code page 1251 on a UTF-8 system included), and UTF-8 on Windows.
// The command line passes its arguments through unchanged; the windows turn their names into
// these bytes in widgets/FileNames.h.
using FilePath = std::filesystem::path;

// Which step of a file command failed.
enum class FileAction { Open, Read, Write };

// Why it failed: the system's error, or a refusal of the program's own.
enum class FileProblem {
    System,           // `error` is the system's errno
    FileTooLarge,     // the file's `size` passes the `limit` a text may have
    DataTooLarge,     // data without a size (a stream) passed the `limit`
    ReadOnly,         // an existing target without write permission for its owner
    NotARegularFile,  // an existing target that is a device or a pipe (refused by the windows)
    ChangedWhileRead, // another program cut the input short, grew it or wrote to it during the read
};

// What a file command did, as data: each front end words a failure.
struct FileResult {
    bool ok = true;
    FileAction action = FileAction::Read;
    FilePath path;
    FileProblem problem = FileProblem::System;
    int error = 0;           // with FileProblem::System
    std::uint64_t size = 0;  // with FileTooLarge
    std::uint64_t limit = 0; // with FileTooLarge and DataTooLarge
    // Temporary files that stopped runs had left for the same file, removed before this write
    // (set by writeBytes, FileReplacement::begin and FileBatch::add).
    std::size_t staleRemoved = 0;

    // With FileProblem::System: the system's own text for the error, in the locale's encoding
    // ("No space left on device").
    std::string systemReason() const;
};

// A failed write of path, with the system's reason for error.
FileResult writeFailure(const FilePath& path, int error);

// The largest text a command takes in: a quarter of the memory the process may use, since a text
// is held more than once (input and result, or editor and file). The environment variable
// PRELVAN_MAX_TEXT_BYTES sets it instead (tests use a small one).
std::uint64_t maxTextBytes();

// Reads the whole file. A file larger than maxTextBytes() is refused with its size before anything
// is read; a file without a size (a FIFO, a device, /proc) is read in steps and refused as soon as
// it passes the limit. `cancelled` is asked between steps of a few megabytes (Cancelled).
FileResult readBytes(const FilePath& path, std::string& bytes, const CancelCheck& cancelled = {});
// The same from an open descriptor (standard input); name is used in messages.
FileResult readDescriptor(int fd, const FilePath& name, std::string& bytes);
// Opens a file to read it whole, as readBytes does: a regular file larger than maxTextBytes() is
// refused with its size. st is what the system says of the file; the caller closes fd (-1 when the
// open failed).
FileResult openToReadWhole(const FilePath& path, int& fd, struct stat& st);

// Where a file read in steps goes, for a command that needs each byte only once (a split): the
// text is then never held whole.
class ByteReceiver {
public:
    virtual ~ByteReceiver() = default;
    // Room for the next n bytes.
    virtual char* room(std::size_t n) = 0;
    // The first `got` bytes of the room are the next ones read. False stops the reading.
    virtual bool took(std::size_t got) = 0;
};
// Reads the whole file into receiver in steps, refused as readBytes refuses (a file larger than
// maxTextBytes() before anything is read, data that pass it as soon as they do). A receiver that
// stops the reading ends it early, and that counts as success.
FileResult readInSteps(const FilePath& path, ByteReceiver& receiver);
FileResult readDescriptorInSteps(int fd, const FilePath& name, ByteReceiver& receiver);

// What a write does with an existing target that is not a regular file (a FIFO, a device).
enum class SpecialTarget {
    WriteThrough, // write the bytes into it, as shell redirection would (the command line)
    Refuse,       // refuse with a message (the windows: a Save must not feed a device)
};

// Writes bytes to a file. A symbolic link is followed to the file it names. A regular or new file
// is written through a temporary file in its own folder and renamed over it, so the file that was
// there is replaced only by a complete one (it keeps its permissions and, where it may, its
// owner); an existing read-only file is refused. Other targets as `special` says; a folder is
// refused. With `cancelled`, a regular file is written and flushed in steps of a few megabytes,
// asking between them and once more before the file is put in place; Cancelled then leaves the
// file as it was and no temporary file.
FileResult writeBytes(const FilePath& path, std::string_view bytes, SpecialTarget special,
                      const CancelCheck& cancelled = {});

class StaleTemporaries;

// A regular or new file replaced through a temporary file in its own folder (files/
// TemporaryFiles.h), written in steps: the file that was there changes only when the complete text
// is put in place, and keeps its permissions. A replacement dropped unfinished, or one whose step
// fails, removes its temporary file and leaves the target as it was. writeBytes is one of these
// written in one step, FileBatch a set of them put in place after one flush.
class FileReplacement {
public:
    FileReplacement() = default;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    ~FileReplacement();

    // Follows links to the target and creates the temporary file for it, removing first those of
    // the same target that stopped runs left (stale: the folder's listing, when the caller has
    // one). A folder is refused, as is an existing read-only file: one without the owner's write
    // bit, for every user root included, or one this user may not write. An existing target that
    // is no regular file (a device, a FIFO) sets notAFile and creates nothing: such a target is
    // written into, not replaced.
    FileResult begin(const FilePath& path, bool& notAFile, StaleTemporaries* stale = nullptr);
    // Each call's bytes are started on their way to the disk at once, and bytes written in steps
    // (calls, or the steps of a write with `cancelled`) are flushed every few megabytes, so that
    // the flush at the end waits for little. With `cancelled`, in steps of a few megabytes, asking
    // between them; Cancelled drops the temporary file.
    FileResult write(std::string_view bytes, const CancelCheck& cancelled = {});
    // Gives the text the permissions and owner of the file it replaces and closes it. Now: flushes
    // it to disk first. Later: only starts the disk on it; the caller flushes the file system
    // before putInPlace().
    enum class Flush { Now, Later };
    FileResult seal(Flush flush);
    // Renames the sealed text over the target.
    FileResult putInPlace();
    // seal(Flush::Now), then putInPlace(); `cancelled` is asked in between (Cancelled drops the
    // temporary file).
    FileResult finish(const CancelCheck& cancelled = {});
    // The name the links led to.
    const FilePath& target() const { return target_; }
    const FilePath& temporary() const { return temporary_; }

private:
    void drop();
    FileResult fail(int error);
    FileResult wrote(std::size_t length);

    FilePath target_;
    FilePath temporary_; // empty once removed or put in place
    std::optional<struct stat> existing_;
    int fd_ = -1;
    std::size_t written_ = 0; // bytes written so far
};

// Writes all bytes to an open descriptor (standard output); name is used in messages.
FileResult writeDescriptor(int fd, const FilePath& name, std::string_view bytes);

// Which file a name or an open descriptor leads to (links followed): two names or descriptors
// with the same identity are the same file, hard links included.
struct FileIdentity {
    std::uint64_t device = 0; // the volume on Windows
    std::uint64_t inode = 0;  // the file's index on Windows
    bool regular = false;
    bool operator==(const FileIdentity& other) const
    {
        return device == other.device && inode == other.inode;
    }
};
// Nothing when there is no such file.
std::optional<FileIdentity> identityOf(const FilePath& path);
std::optional<FileIdentity> identityOf(int fd);

// Turns every CR LF, lone CR and lone LF into CR LF: the line breaks of common/ProgramLines.h.
// `cancelled` is asked every few thousand lines (Cancelled).
std::string normalizeLineBreaks(std::string_view bytes, const CancelCheck& cancelled = {});

} // namespace prelvan

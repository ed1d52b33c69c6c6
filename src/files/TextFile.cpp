#include "files/TextFile.h"

#include "common/ProgramLines.h"
#include "files/LargeBuffer.h"
#include "files/SystemFiles.h"
#include "files/TemporaryFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace prelvan {

namespace {

FileResult systemFailure(FileAction action, const FilePath& path, int error)
{
    FileResult failed{false, action, path};
    failed.error = error;
    return failed;
}

FileResult ownFailure(FileAction action, const FilePath& path, FileProblem problem)
{
    return {false, action, path, problem};
}

FileResult fileTooLarge(const FilePath& path, off_t size, std::uint64_t limit)
{
    FileResult failed = ownFailure(FileAction::Read, path, FileProblem::FileTooLarge);
    failed.size = std::uint64_t(size);
    failed.limit = limit;
    return failed;
}

// What a failed read says: the data passing the limit, or the system's reason.
FileResult readFailure(const FilePath& path, int error, std::uint64_t limit)
{
    if (error == EFBIG) {
        FileResult failed = ownFailure(FileAction::Read, path, FileProblem::DataTooLarge);
        failed.limit = limit;
        return failed;
    }
    return systemFailure(FileAction::Read, path, error);
}

// Closes on every path; close() errors matter only after a write and are checked there.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int f) : fd(f) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int release() { return std::exchange(fd, -1); }
};

// Bytes read or written between two questions whether to stop: a few milliseconds of work.
constexpr std::size_t kCancelStep = std::size_t(4) << 20;
// Bytes of a text written in steps between two flushes on the way (FileReplacement::wrote).
constexpr std::size_t kFlushStep = std::size_t(8) << 20;
// The most one read or write asks for: Windows takes a count that fits an int.
constexpr std::size_t kLargestTransfer = std::size_t(1) << 30;

// Reads into bytes from size() on until the end, never beyond limit, asking `cancelled` between
// steps. Returns 0, or the errno of a failed read, or EFBIG when the data passes the limit.
int readToEnd(int fd, std::string& bytes, std::uint64_t limit, const CancelCheck& cancelled = {})
{
    constexpr std::size_t kStep = std::size_t(1) << 20;
    for (;;) {
        stopIfCancelled(cancelled);
        if (bytes.size() > limit)
            return EFBIG;
        const std::size_t done = bytes.size();
        // Room already reserved is used first: a buffer reserved one byte past a file's size
        // reads the file and then its end without growing (growing would copy the whole text).
        std::size_t room = bytes.capacity() > done ? bytes.capacity() - done
                                                   : std::min<std::size_t>(kStep, limit + 1 - done);
        room = std::min(room, cancelled ? kCancelStep : kLargestTransfer);
        bytes.resize(done + room);
        const ssize_t got = ::read(fd, bytes.data() + done, room);
        if (got < 0) {
            bytes.resize(done);
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.resize(done + std::size_t(got));
        if (got == 0)
            return 0;
    }
}

// Reads into receiver until the end or until it says stop, in steps of a megabyte (what a cache
// holds while the receiver works on it), never beyond limit. Returns 0, the errno of a failed
// read, or EFBIG when the data pass the limit.
int readToReceiver(int fd, ByteReceiver& receiver, std::uint64_t limit)
{
    constexpr std::size_t kStep = std::size_t(1) << 20;
    std::uint64_t total = 0;
    for (;;) {
        char* const room = receiver.room(kStep);
        const ssize_t got = ::read(fd, room, kStep);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            return 0;
        total += std::uint64_t(got);
        if (total > limit)
            return EFBIG;
        if (!receiver.took(std::size_t(got)))
            return 0;
    }
}

int writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), std::min(bytes.size(), kLargestTransfer));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.remove_prefix(std::size_t(put));
    }
    return 0;
}

// The name a chain of symbolic links ends at (the name itself when it is none). A link naming a
// file that does not exist yet gives that file's name: the write creates it, as `>` would.
FilePath followLinks(FilePath path, int& error)
{
    error = 0;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec)))
            return path;
        const FilePath target = std::filesystem::read_symlink(path, ec);
        if (ec) {
            error = ec.value();
            return path;
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    error = ELOOP;
    return path;
}

} // namespace

std::string FileResult::systemReason() const
{
    return std::generic_category().message(error);
}

FileResult writeFailure(const FilePath& path, int error)
{
    return systemFailure(FileAction::Write, path, error);
}

std::uint64_t maxTextBytes()
{
    if (const char* set = std::getenv("PRELVAN_MAX_TEXT_BYTES")) {
        char* end = nullptr;
        const unsigned long long value = std::strtoull(set, &end, 10);
        if (end != set && *end == '\0')
            return value;
    }
    return std::min<std::uint64_t>(system::usableMemory() / 4, std::string().max_size());
}

namespace {

// openToReadWhole with the limit the caller has already asked for.
FileResult openToRead(const FilePath& path, std::uint64_t limit, int& fd, struct stat& st)
{
    fd = system::openToRead(path);
    if (fd < 0)
        return systemFailure(FileAction::Open, path, errno);
    if (const int error = system::statusOf(fd, st))
        return systemFailure(FileAction::Read, path, error);
    if (S_ISREG(st.st_mode) && std::uint64_t(st.st_size) > limit)
        return fileTooLarge(path, st.st_size, limit);
    return {};
}

} // namespace

FileResult openToReadWhole(const FilePath& path, int& fd, struct stat& st)
{
    return openToRead(path, maxTextBytes(), fd, st);
}

FileResult readBytes(const FilePath& path, std::string& bytes, const CancelCheck& cancelled)
{
    bytes.clear();
    const std::uint64_t limit = maxTextBytes();
    Descriptor file(-1);
    struct stat st {};
    if (FileResult opened = openToRead(path, limit, file.fd, st); !opened.ok)
        return opened;
    if (S_ISREG(st.st_mode)) {
        // One more byte than the size, so that a file read whole needs no second allocation.
        bytes.reserve(std::size_t(st.st_size) + 1);
        adviseLargeBuffer(bytes.data(), bytes.capacity());
    }
    if (const int error = readToEnd(file.fd, bytes, limit, cancelled)) {
        bytes.clear();
        return readFailure(path, error, limit);
    }
    return {};
}

FileResult readInSteps(const FilePath& path, ByteReceiver& receiver)
{
    const std::uint64_t limit = maxTextBytes();
    Descriptor file(-1);
    struct stat st {};
    if (FileResult opened = openToRead(path, limit, file.fd, st); !opened.ok)
        return opened;
#if defined(POSIX_FADV_SEQUENTIAL)
    ::posix_fadvise(file.fd, 0, 0, POSIX_FADV_SEQUENTIAL); // only a hint
#endif
    const int error = readToReceiver(file.fd, receiver, limit);
    return error == 0 ? FileResult{} : readFailure(path, error, limit);
}

FileResult readDescriptorInSteps(int fd, const FilePath& name, ByteReceiver& receiver)
{
    const std::uint64_t limit = maxTextBytes();
    const int error = readToReceiver(fd, receiver, limit);
    return error == 0 ? FileResult{} : readFailure(name, error, limit);
}

FileResult readDescriptor(int fd, const FilePath& name, std::string& bytes)
{
    bytes.clear();
    const std::uint64_t limit = maxTextBytes();
    if (const int error = readToEnd(fd, bytes, limit)) {
        bytes.clear();
        return readFailure(name, error, limit);
    }
    return {};
}

FileReplacement::~FileReplacement()
{
    drop();
}

void FileReplacement::drop()
{
    if (fd_ >= 0)
        ::close(std::exchange(fd_, -1));
    if (!temporary_.empty())
        removeTemporary(std::exchange(temporary_, FilePath()));
}

FileResult FileReplacement::fail(int error)
{
    drop();
    return systemFailure(FileAction::Write, target_, error);
}

FileResult FileReplacement::begin(const FilePath& path, bool& notAFile, StaleTemporaries* stale)
{
    drop();
    notAFile = false;
    written_ = 0;
    int error = 0;
    target_ = followLinks(path, error);
    if (error != 0)
        return systemFailure(FileAction::Write, path, error);
    existing_.reset();
    struct stat st {};
    if (const int missing = system::statusOf(target_, st)) {
        if (missing != ENOENT)
            return systemFailure(FileAction::Write, path, missing);
    } else if (S_ISDIR(st.st_mode)) {
        return systemFailure(FileAction::Write, path, EISDIR);
    } else if (!S_ISREG(st.st_mode)) {
        notAFile = true;
        return {};
    } else {
        existing_ = st;
        // By the mode, not by whether it opens: root may open anything.
        if ((st.st_mode & S_IWUSR) == 0)
            return ownFailure(FileAction::Write, target_, FileProblem::ReadOnly);
        if (const int denied = system::mayWrite(target_))
            return systemFailure(FileAction::Write, target_, denied);
    }
    StaleTemporaries own;
    const std::size_t staleRemoved = (stale != nullptr ? *stale : own).removeFor(target_);
    fd_ = createTemporary(target_, existing_ ? (existing_->st_mode & 07777) : 0666, temporary_);
    FileResult begun = fd_ >= 0 ? FileResult{} : systemFailure(FileAction::Write, target_, errno);
    if (fd_ < 0)
        temporary_.clear();
    begun.staleRemoved = staleRemoved;
    return begun;
}

FileResult FileReplacement::write(std::string_view bytes, const CancelCheck& cancelled)
{
    if (!cancelled) {
        if (const int error = writeAll(fd_, bytes))
            return fail(error);
        return wrote(bytes.size());
    }
    try {
        for (std::size_t done = 0; done < bytes.size();) {
            stopIfCancelled(cancelled);
            const std::size_t step = std::min(kCancelStep, bytes.size() - done);
            if (const int error = writeAll(fd_, bytes.substr(done, step)))
                return fail(error);
            if (FileResult flushed = wrote(step); !flushed.ok)
                return flushed;
            done += step;
        }
    } catch (const Cancelled&) {
        drop();
        throw;
    }
    return {};
}

FileResult FileReplacement::wrote(std::size_t length)
{
    // The disk starts on each step at once, and a text written in steps is flushed every few
    // megabytes on the way: a flush costs by what it has left to write (a virtual disk writes it
    // to the host's disk then), so the one at the end waits for the last few megabytes alone,
    // and a stop asked during it is answered soon. A text written in one step is flushed once.
    system::startWriteBack(fd_, written_, length);
    const std::size_t before = written_;
    written_ += length;
    if (length < kFlushStep && written_ / kFlushStep != before / kFlushStep)
        if (const int error = system::flushFileData(fd_))
            return fail(error);
    return {};
}

FileResult FileReplacement::seal(Flush flush)
{
    // The replacement keeps the permissions and, where we may set it, the owner of the file.
    if (existing_)
        if (const int error = system::keepModeAndOwner(fd_, *existing_))
            return fail(error);
    if (flush == Flush::Now)
        if (const int error = system::flushFile(fd_))
            return fail(error);
    // The disk starts on it now, so the flush that follows waits for less.
    if (flush == Flush::Later)
        system::startWriteBack(fd_, 0, 0);
    if (::close(std::exchange(fd_, -1)) != 0)
        return fail(errno);
    return {};
}

FileResult FileReplacement::putInPlace()
{
    if (const int error = renameTemporary(temporary_, target_))
        return fail(error);
    temporary_.clear();
    return {};
}

FileResult FileReplacement::finish(const CancelCheck& cancelled)
{
    if (FileResult sealed = seal(Flush::Now); !sealed.ok)
        return sealed;
    if (cancelled && cancelled()) {
        drop();
        throw Cancelled();
    }
    return putInPlace();
}

FileResult writeBytes(const FilePath& path, std::string_view bytes, SpecialTarget special,
                      const CancelCheck& cancelled)
{
    FileReplacement replacement;
    bool notAFile = false;
    const FileResult begun = replacement.begin(path, notAFile);
    if (!begun.ok)
        return begun;
    if (!notAFile) {
        FileResult written = replacement.write(bytes, cancelled);
        if (written.ok)
            written = replacement.finish(cancelled);
        written.staleRemoved = begun.staleRemoved;
        return written;
    }
    if (special == SpecialTarget::Refuse)
        return ownFailure(FileAction::Write, path, FileProblem::NotARegularFile);
    Descriptor file(system::openToWriteInto(replacement.target()));
    if (file.fd < 0)
        return systemFailure(FileAction::Write, path, errno);
    int error = writeAll(file.fd, bytes);
    if (error == 0 && ::close(file.release()) != 0)
        error = errno;
    return error == 0 ? FileResult{} : systemFailure(FileAction::Write, path, error);
}

FileResult writeDescriptor(int fd, const FilePath& name, std::string_view bytes)
{
    const int error = writeAll(fd, bytes);
    return error == 0 ? FileResult{} : systemFailure(FileAction::Write, name, error);
}

std::string normalizeLineBreaks(std::string_view bytes, const CancelCheck& cancelled)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 32);
    std::size_t start = 0;
    CancelPoll cancelPoll(cancelled, 4096);
    while (start < bytes.size()) {
        cancelPoll.step();
        const std::size_t brk = findLineBreak(bytes, start);
        out.append(bytes.substr(start, brk - start));
        if (brk == bytes.size())
            break;
        out += "\r\n";
        start = afterLineBreak(bytes, brk);
    }
    return out;
}

} // namespace prelvan

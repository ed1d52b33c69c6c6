/*
 * Implements the file layer's system calls with POSIX ones and turns their failures into errno
 * values. Calls that open a file hand back a descriptor the caller must close, while the status
 * calls return errno at once, before another call can change it. Folder flushes share onFolder,
 * which opens the folder just for the flush. Hints and whole-file-system flushes exist on Linux
 * only; elsewhere they do nothing and report success. The identityOf pair at the end tells whether
 * two names or descriptors lead to the same file.
 */
#include "files/SystemFiles.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

namespace prelvan::system {

int openToRead(const FilePath& path)
{
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

int openToWriteInto(const FilePath& path)
{
    return ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
}

int createNew(const FilePath& path, mode_t mode)
{
    // O_EXCL makes an existing name fail with EEXIST, even a dangling link; createTemporary relies
    // on that to try its next number.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
}

int replaceWith(const FilePath& from, const FilePath& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int removeFile(const FilePath& path)
{
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int statusOf(const FilePath& path, struct stat& st)
{
    return ::stat(path.c_str(), &st) == 0 ? 0 : errno;
}

int statusOf(int fd, struct stat& st)
{
    return ::fstat(fd, &st) == 0 ? 0 : errno;
}

int mayWrite(const FilePath& path)
{
    return ::access(path.c_str(), W_OK) == 0 ? 0 : errno;
}

int keepModeAndOwner(int fd, const struct stat& existing)
{
    // Set on the open file because the umask may have taken bits from the mode given at creation.
    if (::fchmod(fd, existing.st_mode & 07777) != 0)
        return errno;
    // An ordinary user may not give a file away, so EPERM is accepted and the new file keeps its
    // creator as owner.
    if ((existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) &&
        ::fchown(fd, existing.st_uid, existing.st_gid) != 0 && errno != EPERM)
        return errno;
    return 0;
}

int flushFile(int fd)
{
    return ::fsync(fd) == 0 ? 0 : errno;
}

int flushFileData(int fd)
{
    return ::fdatasync(fd) == 0 ? 0 : errno;
}

void startWriteBack([[maybe_unused]] int fd, [[maybe_unused]] std::size_t offset,
                    [[maybe_unused]] std::size_t length)
{
#if defined(__linux__)
    ::sync_file_range(fd, off64_t(offset), off64_t(length), SYNC_FILE_RANGE_WRITE);
#endif
}

namespace {

// Runs `flush` on the open folder; 0 or the errno of what failed.
template <typename Flush> int onFolder(const FilePath& folder, Flush flush)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // errno is saved here because close may overwrite it.
    const int error = flush(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

} // namespace

int flushFileSystems([[maybe_unused]] const std::vector<FilePath>& folders, [[maybe_unused]] FilePath& failed)
{
#if defined(__linux__)
    // Devices already flushed: folders on devices 1, 1 and 2 cost two syncfs calls, not three.
    std::vector<dev_t> flushed;
    for (const FilePath& folder : folders) {
        struct stat st {};
        int error = statusOf(folder, st);
        if (error == 0 && std::find(flushed.begin(), flushed.end(), st.st_dev) != flushed.end())
            continue;
        if (error == 0)
            error = onFolder(folder, ::syncfs);
        if (error != 0) {
            failed = folder;
            return error;
        }
        flushed.push_back(st.st_dev);
    }
#endif
    return 0;
}

int flushFolder(const FilePath& folder)
{
    return onFolder(folder, ::fsync);
}

std::uint64_t usableMemory()
{
    std::uint64_t memory = std::uint64_t(::sysconf(_SC_PHYS_PAGES)) * std::uint64_t(::sysconf(_SC_PAGESIZE));
    // The lowest limit wins: 8 GiB of memory under an RLIMIT_AS of 2 GiB gives 2 GiB, of which
    // maxTextBytes takes a quarter, 512 MiB.
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        struct rlimit limit {};
        if (::getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            memory = std::min<std::uint64_t>(memory, limit.rlim_cur);
    }
    return memory;
}

long currentProcess()
{
    return long(::getpid());
}

// Only "no such process" counts as ended: a process of another user answers EPERM.
bool processEnded(long process)
{
    // Signal 0 delivers nothing and only checks that the process exists. errno is read only after
    // kill has failed.
    return process != long(::getpid()) && ::kill(pid_t(process), 0) != 0 && errno == ESRCH;
}

} // namespace prelvan::system

namespace prelvan {

namespace {

FileIdentity identityFrom(const struct stat& st)
{
    // An inode number is unique only within its device, so both are needed to compare files.
    return {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), S_ISREG(st.st_mode)};
}

} // namespace

std::optional<FileIdentity> identityOf(const FilePath& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return identityFrom(st);
}

std::optional<FileIdentity> identityOf(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    return identityFrom(st);
}

} // namespace prelvan

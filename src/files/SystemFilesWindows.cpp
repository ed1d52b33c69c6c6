/*
 * Implements the same file calls over Win32 handles, so that callers see C library descriptors, a
 * POSIX-like struct stat and errno values. Files are opened with CreateFileW and wrapped by
 * descriptorOf; handleOf goes the other way when an open descriptor is asked about or flushed.
 * Win32 errors pass through errnoFrom, and lastErrno has to be called before another system call
 * replaces the last error. Calls that have no work to do here, such as flushFolder, simply report
 * success. Handles opened only to ask a question are closed before the function returns.
 */
#include "files/SystemFiles.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace prelvan::system {

namespace {

// The errno of the same meaning, so that the messages and their Russian forms are those of POSIX.
int errnoFrom(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    // A file held open by another program without sharing is reported like one without access
    // rights.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
        return EPIPE;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    // An error not listed above still has to give a nonzero errno, since 0 means success to the
    // callers.
    default:
        return EIO;
    }
}

int lastErrno()
{
    return errnoFrom(::GetLastError());
}

// Lets other programs read, write, rename or delete the file while it is open here.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A descriptor of the C library over a handle; -1 with errno set.
int descriptorOf(HANDLE handle, int flags)
{
    // Takes the result of CreateFileW directly, so the last error is still that of the failed
    // open.
    if (handle == INVALID_HANDLE_VALUE) {
        errno = lastErrno();
        return -1;
    }
    // From here the descriptor owns the handle, and closing the descriptor closes both. _O_BINARY
    // keeps the C library from translating line ends, so the bytes arrive and leave unchanged.
    const int fd = ::_open_osfhandle(intptr_t(handle), flags | _O_BINARY | _O_NOINHERIT);
    // Without a descriptor nobody else owns the handle, so it is closed here.
    if (fd < 0) {
        ::CloseHandle(handle);
        errno = EMFILE;
    }
    return fd;
}

HANDLE handleOf(int fd)
{
    // The handle still belongs to the descriptor: callers must not close it.
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

int statusFrom(HANDLE handle, struct stat& st)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info)) {
        // A console, a pipe or a device has no such information.
        const DWORD type = ::GetFileType(handle);
        // FILE_TYPE_UNKNOWN can also be a valid answer; only the last error tells it from a
        // failure.
        if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR)
            return lastErrno();
        st = {};
        // Neither mode is a regular file, so FileReplacement::begin sets notAFile and writeBytes
        // writes into the target or refuses it.
        st.st_mode = (type == FILE_TYPE_PIPE ? _S_IFIFO : _S_IFCHR) | 0666;
        return 0;
    }
    st = {};
    const bool folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const bool disk = ::GetFileType(handle) == FILE_TYPE_DISK;
    st.st_mode = folder ? _S_IFDIR : disk ? _S_IFREG : _S_IFCHR;
    // A read-only file gets 0444, which lacks S_IWUSR; FileReplacement::begin then reports it as
    // ReadOnly.
    st.st_mode |= (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
    // The size comes in two 32-bit halves: high 1 and low 5 give 4294967301 bytes. Widening before
    // the shift keeps the high half.
    st.st_size = (std::int64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    st.st_dev = _dev_t(info.dwVolumeSerialNumber);
    st.st_nlink = short(info.nNumberOfLinks);
    return 0;
}

// A handle that only asks about the file a name leads to (links followed); a folder opens too.
HANDLE openToAsk(const FilePath& path)
{
    // Access 0 asks for neither reading nor writing, so a file whose content this user may not
    // read can still be asked about. FILE_FLAG_BACKUP_SEMANTICS is what lets a folder open.
    return ::CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                         nullptr);
}

std::optional<FileIdentity> identityFrom(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info))
        return std::nullopt;
    const bool regular =
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && ::GetFileType(handle) == FILE_TYPE_DISK;
    // Volume serial number and file index play the part of device and inode: the index alone may
    // repeat on another volume.
    return FileIdentity{info.dwVolumeSerialNumber,
                        (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow, regular};
}

} // namespace

int openToRead(const FilePath& path)
{
    return descriptorOf(::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_SEQUENTIAL_SCAN, nullptr),
                        _O_RDONLY);
}

int openToWriteInto(const FilePath& path)
{
    return descriptorOf(::CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr),
                        _O_WRONLY);
}

int createNew(const FilePath& path, mode_t)
{
    // Others may not write into the new file while it is open. FILE_SHARE_DELETE stays, so that
    // removeTemporariesForStop can delete it even while a writer holds its descriptor.
    return descriptorOf(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr),
                        _O_WRONLY);
}

int replaceWith(const FilePath& from, const FilePath& to)
{
    // ReplaceFileW keeps what describes the file replaced (attributes, access rights, creation
    // time); a new target, or one it cannot replace so, is renamed over.
    if (::GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES &&
        ::ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        return 0;
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    // Reports why the rename failed; the earlier error of ReplaceFileW is not kept.
    return lastErrno();
}

int removeFile(const FilePath& path)
{
    return ::DeleteFileW(path.c_str()) ? 0 : lastErrno();
}

int statusOf(const FilePath& path, struct stat& st)
{
    const HANDLE handle = openToAsk(path);
    if (handle == INVALID_HANDLE_VALUE)
        return lastErrno();
    // The errno is worked out before CloseHandle, which could change the last error.
    const int error = statusFrom(handle, st);
    ::CloseHandle(handle);
    return error;
}

int statusOf(int fd, struct stat& st)
{
    const HANDLE handle = handleOf(fd);
    return handle == INVALID_HANDLE_VALUE ? EBADF : statusFrom(handle, st);
}

int mayWrite(const FilePath& path)
{
    // Opening for writing is itself the test. OPEN_EXISTING neither creates nor empties the file,
    // so the test leaves its content alone.
    const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return lastErrno();
    ::CloseHandle(handle);
    return 0;
}

// ReplaceFileW carries them over.
int keepModeAndOwner(int, const struct stat&)
{
    return 0;
}

int flushFile(int fd)
{
    return ::FlushFileBuffers(handleOf(fd)) ? 0 : lastErrno();
}

int flushFileData(int fd)
{
    return flushFile(fd);
}

void startWriteBack(int, std::size_t, std::size_t) {}

// Each file is flushed on its own, and a rename with MOVEFILE_WRITE_THROUGH is on the disk when
// it returns.
int flushFileSystems(const std::vector<FilePath>&, FilePath&)
{
    return 0;
}

int flushFolder(const FilePath&)
{
    return 0;
}

std::uint64_t usableMemory()
{
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    // When the system gives no answer, 4 GiB is assumed, which makes the default text limit of
    // maxTextBytes at most 1 GiB.
    if (!::GlobalMemoryStatusEx(&status))
        return std::uint64_t(1) << 32;
    // A 32-bit process may have less address space than the machine has memory, so the smaller one
    // counts.
    return std::min<std::uint64_t>(status.ullTotalPhys, status.ullTotalVirtual);
}

long currentProcess()
{
    return long(::GetCurrentProcessId());
}

bool processEnded(long process)
{
    if (process == currentProcess())
        return false;
    const HANDLE handle = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(process));
    // Any other failure, such as denied access, may concern a live process, so it does not count
    // as ended.
    if (handle == nullptr)
        return ::GetLastError() == ERROR_INVALID_PARAMETER; // no such process
    DWORD status = 0;
    // A process that has exited can still be opened while someone holds a handle to it, so its
    // exit code decides.
    const bool ended = ::GetExitCodeProcess(handle, &status) && status != STILL_ACTIVE;
    ::CloseHandle(handle);
    return ended;
}

} // namespace prelvan::system

namespace prelvan {

std::optional<FileIdentity> identityOf(const FilePath& path)
{
    const HANDLE handle = system::openToAsk(path);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    auto identity = system::identityFrom(handle);
    ::CloseHandle(handle);
    return identity;
}

std::optional<FileIdentity> identityOf(int fd)
{
    // An invalid descriptor gives an invalid handle, and the query then fails and yields nullopt.
    return system::identityFrom(system::handleOf(fd));
}

} // namespace prelvan

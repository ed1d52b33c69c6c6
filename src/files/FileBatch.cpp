#include "files/FileBatch.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#if defined(__linux__)
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace prelvan {

namespace {

#if defined(__linux__)

FileResult failure(const FilePath& path, int error)
{
    return {false, "Не удалось записать файл", path, std::strerror(error), true};
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Flushes to disk everything written to the file system that holds `path`.
bool flushFileSystemOf(const FilePath& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::syncfs(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

// Makes the renames into a folder durable.
bool flushFolder(const FilePath& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

#endif

} // namespace

#if defined(__linux__)

FileBatch::~FileBatch()
{
    for (const Pending& file : pending_)
        ::unlink(file.temporary.c_str());
}

FileResult FileBatch::add(const QString& path, std::string_view bytes, SpecialTarget special)
{
    return add(filePathFromQt(path), bytes, special);
}

FileResult FileBatch::add(const FilePath& path, std::string_view bytes, SpecialTarget special)
{
    // A link is replaced through the file it names; anything but a writable regular or new file
    // (a FIFO, a device, a folder, a read-only file) is left to writeBytes and its rules.
    std::error_code ec;
    FilePath target = path;
    if (std::filesystem::is_symlink(path, ec)) {
        target = std::filesystem::canonical(path, ec);
        if (ec)
            return writeBytes(path, bytes, special);
    }
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && (!S_ISREG(existing.st_mode) || ::access(target.c_str(), W_OK) != 0))
        return writeBytes(path, bytes, special);

    // A name no other writer holds; O_EXCL makes sure of it.
    int fd = -1;
    FilePath temporary;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = target;
        temporary += '.';
        temporary += std::to_string(::getpid());
        temporary += '-';
        temporary += std::to_string(attempt);
        temporary += ".tmp";
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return failure(path, errno);
    // The replaced file keeps its permissions.
    bool written = !exists || ::fchmod(fd, existing.st_mode & 07777) == 0;
    written = written && writeAll(fd, bytes);
    const int writeError = errno;
    // The disk starts on this part now, so the one flush at the end waits for less. Only a hint:
    // that flush is what makes the parts durable.
    if (written)
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        const int error = !written ? writeError : errno;
        ::unlink(temporary.c_str());
        return failure(path, error);
    }
    pending_.push_back({path, target, temporary});
    return {};
}

FileResult FileBatch::commit()
{
    if (pending_.empty())
        return {};
    if (!flushFileSystemOf(pending_.front().temporary))
        return failure(pending_.front().path, errno);
    std::vector<FilePath> folders;
    std::size_t done = 0;
    FileResult result;
    for (; done < pending_.size(); ++done) {
        const Pending& file = pending_[done];
        if (::rename(file.temporary.c_str(), file.target.c_str()) != 0) {
            result = failure(file.path, errno);
            break;
        }
        const FilePath folder = std::filesystem::absolute(file.target).parent_path();
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(done));
    for (const FilePath& folder : folders)
        if (!flushFolder(folder) && result.ok)
            result = failure(folder, errno);
    return result;
}

#else

FileBatch::~FileBatch() = default;

FileResult FileBatch::add(const QString& path, std::string_view bytes, SpecialTarget special)
{
    return writeBytes(path, bytes, special);
}

FileResult FileBatch::add(const FilePath& path, std::string_view bytes, SpecialTarget special)
{
    return writeBytes(path, bytes, special);
}

FileResult FileBatch::commit()
{
    return {};
}

#endif

} // namespace prelvan

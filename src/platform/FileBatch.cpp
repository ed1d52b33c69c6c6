/*
 * Replaces a set of files in two phases, held together by the pending_ list. On Linux add() fills
 * a temporary file and notes its name there, and commit() flushes, renames in the order of adding,
 * then flushes the folders. An entry leaves the list only once its rename is done, so the
 * destructor finds just the unfinished ones. Elsewhere add() writes the target at once and the
 * list stays empty.
 */
#include "platform/FileBatch.h"

#include <QFile>
#include <QFileInfo>

#if defined(__linux__)
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace prelvan {

namespace {

FileResult failure(const QString& path, const QString& reason)
{
    return {false, QStringLiteral("Не удалось записать файл %1: %2").arg(path, reason)};
}

#if defined(__linux__)

QString systemReason(int error)
{
    return qt_error_string(error);
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        // A signal that comes before any byte is written is no failure; the same bytes are tried
        // again.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        // A write may take only part: if 4 of 10 bytes go out, the next round offers the other 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Flushes to disk everything written to the file system that holds `path`.
bool flushFileSystemOf(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::syncfs(fd) == 0;
    // close() may change errno, and the caller words its message from errno after the return.
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

// Makes the renames into a folder durable.
bool flushFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

FileBatch::~FileBatch()
{
    for (const Pending& file : pending_)
        QFile::remove(file.temporary);
}

#if defined(__linux__)

FileResult FileBatch::add(const QString& path, std::string_view bytes)
{
    // A name no other writer holds; O_EXCL makes sure of it.
    int fd = -1;
    QString temporary;
    // With process 412 the names tried for a.txt are a.txt.412-0.tmp, a.txt.412-1.tmp and so on.
    // Only a name already taken leads to another try; any other error ends the loop at once.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = path + QStringLiteral(".%1-%2.tmp").arg(::getpid()).arg(attempt);
        fd = ::open(QFile::encodeName(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return failure(path, systemReason(errno));
    const bool written = writeAll(fd, bytes);
    const int writeError = errno;
    // Some file systems report a failed write only on close, so its result counts too. An earlier
    // write error takes precedence, which is why it is saved first.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        const int error = !written ? writeError : errno;
        QFile::remove(temporary);
        return failure(path, systemReason(error));
    }
    pending_.push_back({path, temporary});
    return {true, {}};
}

FileResult FileBatch::commit()
{
    if (pending_.empty())
        return {true, {}};
    // The data must reach the disk before the first rename, or a crash could leave a target's name
    // on incomplete content.
    if (!flushFileSystemOf(pending_.front().temporary))
        return failure(pending_.front().path, systemReason(errno));
    QStringList folders;
    std::size_t done = 0;
    FileResult result{true, {}};
    for (; done < pending_.size(); ++done) {
        const Pending& file = pending_[done];
        if (::rename(QFile::encodeName(file.temporary).constData(),
                     QFile::encodeName(file.path).constData()) != 0) {
            result = failure(file.path, systemReason(errno));
            break;
        }
        const QString folder = QFileInfo(file.path).absolutePath();
        if (!folders.contains(folder))
            folders.append(folder);
    }
    // If the second of three renames fails, done is 1: the first entry goes, and two stay for
    // another commit() or the destructor.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(done));
    // Folders are flushed even after a failed rename, since the earlier renames stand. The first
    // failure is the one reported.
    for (const QString& folder : folders)
        if (!flushFolder(folder) && result.ok)
            result = failure(folder, systemReason(errno));
    return result;
}

#else

FileResult FileBatch::add(const QString& path, std::string_view bytes)
{
    return writeBytes(path, bytes);
}

FileResult FileBatch::commit()
{
    return {true, {}};
}

#endif

} // namespace prelvan

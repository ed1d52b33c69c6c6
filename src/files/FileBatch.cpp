/*
 * Replaces a set of files in two phases: adding writes and seals each temporary and queues it, and
 * committing flushes the data, renames in queue order and then flushes the folders. No rename
 * starts before the data flush has succeeded, because a renamed file whose data never reached the
 * disk could be damaged after a power loss.
 */
#include "files/FileBatch.h"

#include "files/SystemFiles.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace prelvan {

namespace {

#if defined(__linux__)
constexpr auto kFlush = FileReplacement::Flush::Later;
#else
constexpr auto kFlush = FileReplacement::Flush::Now;
#endif

// The folders that hold the targets, each once, in order of first use.
std::vector<FilePath> foldersOf(const std::vector<std::unique_ptr<FileReplacement>>& files)
{
    std::vector<FilePath> folders;
    for (const auto& file : files) {
        // Made absolute first, since a bare file name has an empty parent path.
        const FilePath folder = std::filesystem::absolute(file->target()).parent_path();
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    return folders;
}

// Flushes each file system that holds one of the folders, once.
FileResult flushFileSystems(const std::vector<FilePath>& folders)
{
    FilePath failed;
    const int error = system::flushFileSystems(folders, failed);
    return error == 0 ? FileResult{} : writeFailure(failed, error);
}

// flushFileSystems, asking `cancelled` every few milliseconds while it waits for the disk: a
// flush cannot be stopped, so once it is asked to stop it is left to end on a thread of its own.
FileResult flushWhileAsking(const std::vector<FilePath>& folders, const CancelCheck& cancelled)
{
    if (!cancelled)
        return flushFileSystems(folders);
    struct Flush {
        std::mutex mutex;
        std::condition_variable ended;
        std::optional<FileResult> result;
    };
    // Shared ownership lets the detached thread still store its result after the caller has left
    // on a cancel.
    auto flush = std::make_shared<Flush>();
    try {
        std::thread([flush, folders] {
            FileResult result = flushFileSystems(folders);
            const std::lock_guard lock(flush->mutex);
            flush->result = std::move(result);
            flush->ended.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        // No thread could be started, so the flush runs here and `cancelled` is not asked until it
        // ends.
        return flushFileSystems(folders);
    }
    std::unique_lock lock(flush->mutex);
    // The predicate is tested before the first wait, so a flush that has already ended is not
    // missed.
    while (!flush->ended.wait_for(lock, std::chrono::milliseconds(5),
                                  [&] { return flush->result.has_value(); })) {
        // Released while asking, so the flush thread can store its result meanwhile.
        lock.unlock();
        stopIfCancelled(cancelled);
        lock.lock();
    }
    return *flush->result;
}

} // namespace

FileBatch::~FileBatch() = default;

FileResult FileBatch::add(const FilePath& path, std::string_view bytes, SpecialTarget special)
{
    auto file = std::make_unique<FileReplacement>();
    bool notAFile = false;
    const FileResult begun = file->begin(path, notAFile, &stale_);
    FileResult result = begun;
    if (result.ok && notAFile)
        return writeBytes(path, bytes, special);
    if (result.ok)
        result = file->write(bytes);
    if (result.ok)
        result = file->seal(kFlush);
    if (result.ok)
        pending_.push_back(std::move(file));
    else
        result.path = path;
    // The later steps overwrote result, so the count from begin() is put back.
    result.staleRemoved = begun.staleRemoved;
    return result;
}

FileResult FileBatch::commit(const CancelCheck& cancelled)
{
    if (pending_.empty())
        return {};
    const std::vector<FilePath> folders = foldersOf(pending_);
    stopIfCancelled(cancelled);
    if (FileResult flushed = flushWhileAsking(folders, cancelled); !flushed.ok)
        return flushed;
    stopIfCancelled(cancelled);
    std::size_t done = 0;
    FileResult result;
    for (; done < pending_.size() && result.ok; ++done)
        result = pending_[done]->putInPlace();
    // A failed rename is counted in done as well: if the second of three fails, done is 2 and only
    // the third stays pending.
    pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(done));
    // Runs after a failed rename too, so that the files already in place last; the first error is
    // the one returned.
    for (const FilePath& folder : folders) {
        const int error = system::flushFolder(folder);
        if (error != 0 && result.ok)
            result = writeFailure(folder, error);
    }
    return result;
}

} // namespace prelvan

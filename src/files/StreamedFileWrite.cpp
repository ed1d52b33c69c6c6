#include "files/StreamedFileWrite.h"

#include <system_error>

namespace prelvan {

namespace {

// Pieces waiting at most: a run that outpaces the disk waits here instead of piling up its result.
constexpr std::size_t kMostPending = 4;

} // namespace

StreamedFileWrite::~StreamedFileWrite()
{
    {
        const std::lock_guard lock(mutex_);
        dropped_ = true;
    }
    stopWriter(); // file_ then removes the temporary file of an uncommitted write
}

bool StreamedFileWrite::start(const FilePath& path)
{
    bool notAFile = false;
    const FileResult begun = file_.begin(path, notAFile);
    staleRemoved_ = begun.staleRemoved;
    if (!begun.ok || notAFile)
        return false;
    try {
        writer_ = std::thread([this] { writePieces(); });
    } catch (const std::system_error&) {
        return false; // the temporary file goes with file_; the result is then written whole
    }
    return true;
}

void StreamedFileWrite::take(std::string& piece)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return pending_.size() < kMostPending; });
    pending_.push_back(std::move(piece));
    piece.clear();
    if (!spare_.empty()) {
        piece = std::move(spare_.back());
        spare_.pop_back();
    }
    lock.unlock();
    changed_.notify_all();
}

void StreamedFileWrite::writePieces()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return ending_ || !pending_.empty(); });
        if (pending_.empty())
            return;
        std::string piece = std::move(pending_.front());
        pending_.pop_front();
        const bool skip = !failure_.ok || dropped_;
        lock.unlock();
        changed_.notify_all();
        // After a failure the rest is only taken off the queue, so the run never waits for it.
        FileResult written;
        if (!skip)
            written = file_.write(piece);
        piece.clear();
        lock.lock();
        if (!written.ok)
            failure_ = written;
        spare_.push_back(std::move(piece));
    }
}

void StreamedFileWrite::stopWriter()
{
    if (!writer_.joinable())
        return;
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    writer_.join();
}

FileResult StreamedFileWrite::commit()
{
    stopWriter();
    if (!failure_.ok)
        return failure_;
    return file_.finish();
}

} // namespace prelvan

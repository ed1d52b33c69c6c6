#pragma once

#include "common/WorkLineList.h"
#include "files/TextFile.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace prelvan {

// A run's result written to its file piece by piece while the run goes on: the pieces are
// written on a thread of their own, so the writing overlaps the work that makes the next ones,
// and the result is never held whole. The file is replaced like writeBytes does it (a
// FileReplacement): only commit() puts the new text in place; dropped before that, the file
// that was there stays as it was.
class StreamedFileWrite final : public ResultSink {
public:
    StreamedFileWrite() = default;
    StreamedFileWrite(const StreamedFileWrite&) = delete;
    StreamedFileWrite& operator=(const StreamedFileWrite&) = delete;
    // Drops an uncommitted write.
    ~StreamedFileWrite() override;

    // Starts the write to a regular or new file. False for anything else (a device, a FIFO, a
    // folder, a file that cannot be replaced): writeBytes then writes the whole result and says
    // why it cannot.
    bool start(const FilePath& path);
    // Temporary files that stopped runs had left for the same file, removed by start().
    std::size_t staleRemoved() const { return staleRemoved_; }
    void take(std::string& piece) override;
    // Waits for the pieces, flushes the file and puts it in place; the first failure of any step.
    FileResult commit();

private:
    void writePieces();
    void stopWriter();

    FileReplacement file_;
    std::thread writer_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> pending_; // pieces waiting to be written, oldest first
    std::vector<std::string> spare_;  // written pieces, kept for their room
    bool ending_ = false;
    bool dropped_ = false; // ended without a commit: what waits is not written
    FileResult failure_;   // the first write that failed
    std::size_t staleRemoved_ = 0;
};

} // namespace prelvan

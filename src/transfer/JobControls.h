#pragma once

#include "common/Cancel.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <utility>

namespace prelvan::transfer {

// What the send and the reception share: their progress callback, how often it is called, and
// cancel, from any thread.
template <typename Progress> class JobControls {
public:
    // Called on the job's thread at most every progressInterval, and whenever its state changes.
    void onProgress(std::function<void(const Progress&)> callback) { progress_ = std::move(callback); }
    void setProgressInterval(std::chrono::milliseconds interval) { progressInterval_ = interval; }
    // Asked along with cancel() (a stop signal of the command line).
    void setCancelCheck(CancelCheck cancelled) { cancelCheck_ = std::move(cancelled); }
    // Any thread, any time: the job ends within a few milliseconds.
    void cancel() { cancelled_ = true; }

protected:
    bool cancelled() const { return cancelled_ || (cancelCheck_ && cancelCheck_()); }

    std::function<void(const Progress&)> progress_;
    std::chrono::milliseconds progressInterval_{200};

private:
    CancelCheck cancelCheck_;
    std::atomic<bool> cancelled_{false};
};

} // namespace prelvan::transfer

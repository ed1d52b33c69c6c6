#pragma once

#include <exception>
#include <functional>

namespace prelvan {

// Whether the user has asked long work to stop. The work asks it every so many lines or bytes
// (often enough to stop within a few milliseconds, seldom enough to cost nothing) and, once it
// says yes, throws Cancelled. Empty: the work is never stopped. It may be asked from any thread.
using CancelCheck = std::function<bool()>;

// Long work stopped on request. Whoever throws it leaves its inputs as they were and nothing of
// its own behind (no result, no file, no temporary file); it is not a failure.
class Cancelled : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

inline void stopIfCancelled(const CancelCheck& cancelled)
{
    if (cancelled && cancelled())
        throw Cancelled();
}

// Asks `cancelled` once every `interval` calls of step(): for loops whose single steps are too
// cheap to ask every time.
class CancelPoll {
public:
    CancelPoll(const CancelCheck& cancelled, unsigned interval) : cancelled_(cancelled), interval_(interval)
    {
    }
    void step()
    {
        if (++count_ >= interval_) {
            count_ = 0;
            stopIfCancelled(cancelled_);
        }
    }

private:
    const CancelCheck& cancelled_;
    unsigned interval_;
    unsigned count_ = 0;
};

} // namespace prelvan

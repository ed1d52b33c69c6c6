#pragma once

// A machine's controller on the far side of a pseudo-terminal pair: the program under test opens
// the pair's terminal path as its serial port. Standard library and POSIX only, for the tests and
// the bench alike.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

class SimulatedController {
public:
    static constexpr char kXon = 0x11;
    static constexpr char kXoff = 0x13;

    // Reading like a small controller: this many bytes at a time.
    static constexpr std::size_t kReadBytes = 256;

    SimulatedController()
    {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
            return;
        path_ = ::ptsname(master_);
        // A terminal end held open here keeps the master readable before and after the port's
        // own opens, and sets the line raw: nothing echoed, nothing translated.
        keeper_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios raw{};
        ::tcgetattr(keeper_, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(keeper_, TCSANOW, &raw);
    }
    SimulatedController(const SimulatedController&) = delete;
    SimulatedController& operator=(const SimulatedController&) = delete;
    ~SimulatedController()
    {
        stop();
        closeLine();
        if (keeper_ >= 0)
            ::close(keeper_);
    }

    bool ok() const { return master_ >= 0 && keeper_ >= 0; }
    // The device the program under test opens.
    const std::string& port() const { return path_; }
    // The terminal end kept open here (its settings are what the port must put back).
    int terminal() const { return keeper_; }

    // How a sink paces the sender: it holds what it read until it has "executed" it, sends XOFF
    // once it holds highWater bytes and XON once it is down to lowWater.
    struct Pacing {
        std::size_t highWater = 1024;
        std::size_t lowWater = 256;
        std::size_t executedPerMs = 64;         // bytes
        std::chrono::milliseconds firstHold{0}; // the first XOFF is held this long, executing nothing
        bool xonFirst = false;                  // says XON before anything (a start after XON)
    };
    struct SinkLog {
        std::string received;
        int pauses = 0;
        std::size_t mostAfterXoff = 0; // bytes that came after an XOFF, before the XON
        std::size_t mostHeld = 0;
        std::size_t receivedAtFirstXon = 0; // what had come when the first hold ended
    };

    // Reads on a thread of its own until `expected` bytes came, the line closed or stop().
    void startSink(std::size_t expected, Pacing pacing)
    {
        thread_ = std::thread([this, expected, pacing] {
            sink(expected, pacing);
            finished_ = true;
        });
    }
    // Writes the bytes in pieces of `piece` with `gap` between them, then stays silent.
    void startSource(std::string bytes, std::size_t piece = 64,
                     std::chrono::milliseconds gap = std::chrono::milliseconds(1))
    {
        thread_ = std::thread([this, bytes = std::move(bytes), piece, gap] {
            source(bytes, piece, gap);
            finished_ = true;
        });
    }
    // Waits for the thread to end (the sink when all came; the source when all was written),
    // at most `limit`: then it is stopped, and the test sees what came.
    void join(std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!finished_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    void stop() { join(std::chrono::milliseconds(0)); }

    // The line goes away, as a pulled USB adapter.
    void closeLine()
    {
        std::lock_guard lock(lineMutex_);
        if (master_ >= 0)
            ::close(master_);
        master_ = -1;
    }

    SinkLog log() const
    {
        std::lock_guard lock(logMutex_);
        return log_;
    }
    std::size_t receivedSoFar() const
    {
        std::lock_guard lock(logMutex_);
        return log_.received.size();
    }
    std::size_t writtenSoFar() const { return written_; }

private:
    int line()
    {
        std::lock_guard lock(lineMutex_);
        return master_;
    }

    bool say(char c)
    {
        const int fd = line();
        return fd >= 0 && ::write(fd, &c, 1) == 1;
    }

    void sink(std::size_t expected, const Pacing& pacing)
    {
        using Clock = std::chrono::steady_clock;
        std::size_t held = 0, afterXoff = 0;
        bool paused = false, firstHold = true;
        auto lastExecuted = Clock::now();
        Clock::time_point holdUntil{};
        if (pacing.xonFirst)
            say(kXon);
        char buffer[kReadBytes];
        while (!stop_) {
            const int fd = line();
            if (fd < 0)
                return;
            pollfd entry{fd, POLLIN, 0};
            if (::poll(&entry, 1, 1) > 0) {
                const ssize_t got = ::read(fd, buffer, sizeof buffer);
                if (got <= 0)
                    return;
                std::lock_guard lock(logMutex_);
                log_.received.append(buffer, std::size_t(got));
                held += std::size_t(got);
                log_.mostHeld = std::max(log_.mostHeld, held);
                if (paused)
                    afterXoff += std::size_t(got);
            }
            const auto now = Clock::now();
            const bool holding = paused && now < holdUntil;
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - lastExecuted).count();
            if (ms > 0) {
                lastExecuted = now;
                if (!holding)
                    held -= std::min(held, std::size_t(ms) * pacing.executedPerMs);
            }
            if (!paused && held >= pacing.highWater) {
                paused = true;
                afterXoff = 0;
                say(kXoff);
                if (firstHold)
                    holdUntil = now + pacing.firstHold;
            } else if (paused && !holding && held <= pacing.lowWater) {
                paused = false;
                std::lock_guard lock(logMutex_);
                ++log_.pauses;
                log_.mostAfterXoff = std::max(log_.mostAfterXoff, afterXoff);
                if (firstHold)
                    log_.receivedAtFirstXon = log_.received.size();
                firstHold = false;
                say(kXon);
            }
            std::lock_guard lock(logMutex_);
            if (log_.received.size() >= expected && !paused)
                return;
        }
    }

    void source(std::string_view bytes, std::size_t piece, std::chrono::milliseconds gap)
    {
        while (!bytes.empty() && !stop_) {
            const int fd = line();
            if (fd < 0)
                return;
            const ssize_t wrote = ::write(fd, bytes.data(), std::min(piece, bytes.size()));
            if (wrote <= 0)
                return;
            bytes.remove_prefix(std::size_t(wrote));
            written_ += std::size_t(wrote);
            std::this_thread::sleep_for(gap);
        }
    }

    int master_ = -1;
    int keeper_ = -1;
    std::string path_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{false};
    std::atomic<std::size_t> written_{0};
    mutable std::mutex lineMutex_;
    mutable std::mutex logMutex_;
    SinkLog log_;
};

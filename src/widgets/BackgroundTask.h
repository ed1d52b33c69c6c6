#pragma once

#include "common/Cancel.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace prelvan {

// Work run off the GUI thread whose result comes back to a context object on its own thread. Each
// run gets a thread of its own; its result, or the exception it threw, travels through a
// std::promise into an inbox behind a std::mutex, which the context's thread empties every few
// milliseconds while anything is on its way. The threads never call Qt: Qt's own locks are hidden
// from ThreadSanitizer in Debian's build, and its event queue is shared with everything the
// window posts. A newer run, cancel() or the task's end overtakes a run: it is asked to stop
// (through the CancelCheck it was given) and its result is dropped unseen.
//
// Make the task a member of its context: the destructor waits for every thread, so no work
// outlives the object its completion would reach.
template <typename Result> class BackgroundTask {
public:
    using Work = std::function<Result(const CancelCheck& cancelled)>;
    // Gets the result as a ready future: get() gives it, or throws what the work threw.
    using Done = std::function<void(std::future<Result>& result)>;

    explicit BackgroundTask(QObject& context)
    {
        // Short enough to add nothing one can see, long enough to cost nothing.
        poll_.setInterval(4);
        poll_.moveToThread(context.thread());
        QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] { collect(); });
    }
    ~BackgroundTask()
    {
        cancel();
        wait();
    }
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    void run(Work work, Done done)
    {
        cancel();
        auto stop = std::make_shared<std::atomic<bool>>(false);
        stop_ = stop;
        done_ = std::move(done);
        const unsigned ticket = ++ticket_;
        Run& started = *runs_.emplace_back(std::make_unique<Run>());
        started.thread =
            std::thread([inbox = inbox_, &ended = started.ended, stop, ticket, work = std::move(work)] {
                std::promise<Result> promise;
                try {
                    if constexpr (std::is_void_v<Result>) {
                        work([stop] { return stop->load(); });
                        promise.set_value();
                    } else {
                        promise.set_value(work([stop] { return stop->load(); }));
                    }
                } catch (...) {
                    promise.set_exception(std::current_exception());
                }
                {
                    const std::lock_guard lock(inbox->mutex);
                    inbox->ready.push_back({ticket, promise.get_future()});
                }
                ended.store(true);
            });
        poll_.start();
    }

    // From the work's thread: `call` runs on the context's thread while the task lasts.
    void post(std::function<void()> call)
    {
        const std::lock_guard lock(inbox_->mutex);
        inbox_->calls.push_back(std::move(call));
    }

    // Drops the latest run's result and asks it to stop.
    void cancel()
    {
        if (stop_)
            stop_->store(true);
        stop_.reset();
        done_ = nullptr;
        ++ticket_;
    }

    // The latest run has not yet handed over its result.
    bool isRunning() const { return stop_ != nullptr; }

    // Waits for every thread started, the overtaken ones too; what they handed in is delivered
    // as usual.
    void wait()
    {
        for (const std::unique_ptr<Run>& run : runs_)
            run->thread.join();
        runs_.clear();
    }

private:
    struct Run {
        std::thread thread;
        std::atomic<bool> ended{false};
    };
    struct Ready {
        unsigned ticket;
        std::future<Result> result;
    };
    // Shared with the threads.
    struct Inbox {
        std::mutex mutex;
        std::vector<Ready> ready;
        std::vector<std::function<void()>> calls;
    };

    // On the context's thread.
    void collect()
    {
        // Threads that have ended have handed in what they had: they are joined first, so that
        // nothing is left behind when the polling stops.
        std::erase_if(runs_, [](const std::unique_ptr<Run>& run) {
            if (!run->ended.load())
                return false;
            run->thread.join();
            return true;
        });
        std::vector<Ready> ready;
        std::vector<std::function<void()>> calls;
        {
            const std::lock_guard lock(inbox_->mutex);
            ready.swap(inbox_->ready);
            calls.swap(inbox_->calls);
        }
        if (runs_.empty())
            poll_.stop();
        for (const std::function<void()>& call : calls)
            call();
        for (Ready& in : ready) {
            if (in.ticket != ticket_)
                continue;
            stop_.reset();
            // Last: `done` may start a run, or end the task with its context.
            const Done done = std::exchange(done_, nullptr);
            done(in.result);
            return;
        }
    }

    std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
    QTimer poll_;
    std::vector<std::unique_ptr<Run>> runs_;
    // The latest run's, while it runs; on the context's thread only, like the ticket.
    std::shared_ptr<std::atomic<bool>> stop_;
    Done done_;
    unsigned ticket_ = 0;
};

} // namespace prelvan

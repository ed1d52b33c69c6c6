#pragma once

#include "common/Cancel.h"

#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace prelvan {

// Work run off the GUI thread whose result comes back to a context object on its own thread. Each
// run gets a thread of its own; its result, or the exception it threw, travels through a
// std::promise, and only the completion is posted through Qt. A newer run, cancel() or the task's
// end overtakes a run: it is asked to stop (through the CancelCheck it was given) and its result is
// dropped unseen.
//
// Make the task a member of its context: the destructor waits for every thread, so no work
// outlives the object its completion would reach, and a completion still queued then goes with it.
template <typename Result> class BackgroundTask {
public:
    using Work = std::function<Result(const CancelCheck& cancelled)>;
    // Gets the result as a ready future: get() gives it, or throws what the work threw.
    using Done = std::function<void(std::future<Result>& result)>;

    explicit BackgroundTask(QObject& context) : context_(context) {}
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
        std::erase_if(runs_, [](const std::unique_ptr<Run>& run) {
            if (!run->ended.load())
                return false;
            run->thread.join();
            return true;
        });
        auto stop = std::make_shared<std::atomic<bool>>(false);
        latest_->stop = stop;
        const unsigned ticket = ++latest_->ticket;
        auto& started = *runs_.emplace_back(std::make_unique<Run>());
        // The context is reached only from its own thread, through the queued completion.
        started.thread = std::thread([&context = context_, latest = latest_, &ended = started.ended, stop,
                                      ticket, work = std::move(work), done = std::move(done)]() mutable {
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
            QMetaObject::invokeMethod(
                &context,
                [latest = std::move(latest), ticket, done = std::move(done),
                 result = promise.get_future()]() mutable {
                    if (ticket != latest->ticket)
                        return;
                    latest->stop.reset();
                    done(result);
                },
                Qt::QueuedConnection);
            ended.store(true);
        });
    }

    // Drops the latest run's result and asks it to stop.
    void cancel()
    {
        if (latest_->stop)
            latest_->stop->store(true);
        latest_->stop.reset();
        ++latest_->ticket;
    }

    // The latest run has not yet handed over its result.
    bool isRunning() const { return latest_->stop != nullptr; }

    // Waits for every thread started, the overtaken ones too; their completions stay queued.
    void wait()
    {
        for (const std::unique_ptr<Run>& run : runs_)
            if (run->thread.joinable())
                run->thread.join();
        runs_.clear();
    }

private:
    struct Run {
        std::thread thread;
        std::atomic<bool> ended{false};
    };

    // Read and written on the context's thread only; shared with the queued completions, which
    // may outlive the task.
    struct Latest {
        unsigned ticket = 0;
        std::shared_ptr<std::atomic<bool>> stop; // while the latest run runs
    };

    QObject& context_;
    std::vector<std::unique_ptr<Run>> runs_;
    std::shared_ptr<Latest> latest_ = std::make_shared<Latest>();
};

} // namespace prelvan

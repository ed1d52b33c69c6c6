#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>

class QProgressBar;

namespace prelvan {

// What the work of a long action tells the window from its own thread: the phase it is in and,
// where it can count, how far it has got. The window shows both at its own pace.
class ActionProgress {
public:
    // A new phase, e.g. "Загрузка…"; its percentage starts unknown (a busy bar). With
    // showsBar false the phase leaves the progress bar to whoever else reports there.
    void setPhase(const QString& text, bool showsBar = true);
    void setPercent(int percent);

    QString phase() const;
    bool showsBar() const { return showsBar_; }
    int percent() const { return percent_; }

private:
    mutable std::mutex mutex_;
    QString phase_;
    std::atomic<bool> showsBar_{true};
    std::atomic<int> percent_{-1};
};

// One long action on the program text at a time. Its work runs on a worker thread while the
// window keeps painting and answering, with the wait cursor on, the phase and its percentage in
// a status text and the progress bar; `done` then runs on the GUI thread. Work on small texts is
// done at once on the GUI thread, where it takes less than a frame. Windows listen to
// runningChanged to disable the commands that would start a second action.
class LongAction : public QObject {
    Q_OBJECT
public:
    explicit LongAction(QObject* parent = nullptr);
    // Waits for work still running; its `done` is then dropped.
    ~LongAction() override;

    // Where the phase and its percentage are shown; the bar gets back its range and value when
    // the action ends, and the status text is emptied.
    void setIndicators(QProgressBar* bar, std::function<void(const QString&)> statusText);
    // Texts of up to this many bytes are handled at once on the GUI thread.
    void setSynchronousLimit(std::size_t bytes) { synchronousLimit_ = bytes; }

    bool isRunning() const { return running_; }

    // Runs `work` (on a worker thread when `size` is above the synchronous limit), then `done` on
    // the GUI thread; `paint`, if given, shows the work's own counters on the GUI thread while it
    // runs. Refused (false) while another action runs. Exceptions are the work's own business: it
    // keeps what went wrong for `done` to report.
    bool start(std::size_t size, const QString& phase, std::function<void(ActionProgress&)> work,
               std::function<void()> done, std::function<void()> paint = {});

signals:
    // Before the work starts (true) and before `done` runs (false).
    void runningChanged(bool running);
    // After `done` has run.
    void finished();

private:
    void showProgress();
    void finish();

    QProgressBar* bar_ = nullptr;
    std::function<void(const QString&)> statusText_;
    std::size_t synchronousLimit_ = std::size_t(1) << 20;
    bool running_ = false;
    int barMinimum_ = 0, barMaximum_ = 100, barValue_ = 0;
    QString barFormat_;
    bool barTextVisible_ = false;
    ActionProgress progress_;
    std::function<void()> done_;
    std::function<void()> paint_;
    QTimer poll_;
    QFutureWatcher<void> watcher_;
};

} // namespace prelvan

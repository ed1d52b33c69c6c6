#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <string_view>

class MemoEditor;
class QProgressBar;

namespace prelvan {

// What the work of a long action tells the window from its own thread: the phase it is in and,
// where it can count, how far it has got; and what the window tells the work: that the user has
// asked it to stop. The window shows the phase at its own pace.
class ActionProgress {
public:
    // A new phase, e.g. "Загрузка…"; its percentage starts unknown (a busy bar). With
    // showsBar false the phase leaves the progress bar to whoever else reports there.
    void setPhase(const QString& text, bool showsBar = true);
    void setPercent(int percent);

    QString phase() const;
    bool showsBar() const { return showsBar_; }
    int percent() const { return percent_; }

    // Set by LongAction::cancel. Work that can stop halfway looks at it now and then and leaves
    // nothing behind for `done` to apply.
    bool cancelRequested() const { return cancelRequested_; }

private:
    friend class LongAction;
    void reset(const QString& phase);

    mutable std::mutex mutex_;
    QString phase_;
    std::atomic<bool> showsBar_{true};
    std::atomic<int> percent_{-1};
    std::atomic<bool> cancelRequested_{false};
};

// The one way the editor's text goes to a worker, one long action at a time (open, run, replace,
// upper case, save, split). The work gets the editor's own text in place, without a copy: the
// editor is locked (read-only, whole-text changes refused) from the start of the work until
// `done` runs. The work runs on a worker thread while the window keeps painting and answering,
// with the wait cursor on, the phase and its percentage in a status text and the progress bar;
// work on small texts is done at once on the GUI thread, where it takes less than a frame.
//
// `done` runs on the GUI thread, and only while the context object given to start still exists.
// An exception thrown by the work, of any kind, skips `done` and goes to the failure report: the
// text and the files stay as the work found them, unless the work wrote them itself.
class LongAction : public QObject {
    Q_OBJECT
public:
    // The work gets the editor's text in place.
    using Work = std::function<void(std::string_view text, ActionProgress& progress)>;

    // The editor is borrowed.
    explicit LongAction(MemoEditor& editor, QObject* parent = nullptr);
    // Waits for work still running; its `done` is then dropped.
    ~LongAction() override;

    // Where the phase and its percentage are shown; the bar gets back its range and value when
    // the action ends, and the status text is emptied.
    void setIndicators(QProgressBar* bar, std::function<void(const QString&)> statusText);
    // Where an exception of the work is told; the text names it (see failureText).
    void setFailureReport(std::function<void(const QString&)> report) { report_ = std::move(report); }
    // Texts of up to this many bytes are handled at once on the GUI thread.
    void setSynchronousLimit(std::size_t bytes) { synchronousLimit_ = bytes; }

    bool isRunning() const { return running_; }
    // Asks the running work to stop (ActionProgress::cancelRequested); it still ends as usual.
    void cancel();

    // Runs `work` on the editor's text (on a worker thread when `size` is above the synchronous
    // limit), then `done` on the GUI thread if `context` still exists; `paint`, if given, shows the
    // work's own counters on the GUI thread while it runs. Refused (false) while another action
    // runs; `done` may start the next action, which then counts as part of this one. Without a
    // size, the size is the text's.
    bool start(QObject* context, std::size_t size, const QString& phase, Work work,
               std::function<void()> done, std::function<void()> paint = {});
    bool start(QObject* context, const QString& phase, Work work, std::function<void()> done,
               std::function<void()> paint = {});

    // What the failure report says of an exception.
    static QString failureText(const std::exception_ptr& failure);

signals:
    // Before the work starts (true), and once the action and any action its `done` started have
    // ended (false).
    void runningChanged(bool running);
    // After the last `done`, when nothing runs any more.
    void finished();

private:
    void runWork(std::string_view text, const Work& work);
    void showProgress();
    void finish();
    void announce(bool running);

    QPointer<MemoEditor> editor_;
    QProgressBar* bar_ = nullptr;
    std::function<void(const QString&)> statusText_;
    std::function<void(const QString&)> report_;
    std::size_t synchronousLimit_ = std::size_t(1) << 20;
    bool running_ = false;
    bool announced_ = false;
    int finishing_ = 0; // depth of `done`s running: a step started in one may finish inside it
    int barMinimum_ = 0, barMaximum_ = 100, barValue_ = 0;
    QString barFormat_;
    bool barTextVisible_ = false;
    ActionProgress progress_;
    std::exception_ptr failure_;
    QPointer<QObject> context_;
    std::function<void()> done_;
    std::function<void()> paint_;
    QTimer poll_;
    QFutureWatcher<void> watcher_;
};

} // namespace prelvan

#pragma once

#include "common/Cancel.h"

#include "widgets/BackgroundTask.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

namespace prelvan {

class MemoEditor;

// What the work of a long action tells the window from its own thread: the phase it is in and,
// where it can count, how far it has got; and what the window tells the work: that the user has
// asked it to stop. The window shows the phase at its own pace.
class ActionProgress {
public:
    // askHook, if given, runs on the work's thread each time the work asks whether to stop.
    explicit ActionProgress(std::function<void(const ActionProgress&)> askHook = {});

    // A new phase, e.g. "Загрузка…"; its percentage starts unknown (a busy bar). With
    // showsBar false the phase leaves the progress bar to whoever else reports there.
    void setPhase(const QString& text, bool showsBar = true);
    void setPercent(int percent);

    QString phase() const;
    bool showsBar() const { return showsBar_; }
    int percent() const { return percent_; }

    // Set by LongAction::cancel.
    bool cancelRequested() const { return cancelRequested_; }
    // What the work hands to the core's loops: they ask it every few milliseconds and throw
    // Cancelled once the user has asked to stop. A work that lets Cancelled out (or throws it)
    // has stopped: `done` is skipped, and the text and the files must be as they were.
    const CancelCheck& cancelled() const { return check_; }
    // From here on the work reads no more of the editor's text and changes nothing but what only
    // `done` would apply (e.g. it is filling the document to show): a cancel then ends the action
    // at once, and the work, which still stops at its next question, ends unseen.
    void setDroppable();
    // The work has stopped on request and only cleans up now (removes its temporary files): the
    // action ends at once instead of waiting for it. Called while Cancelled is on its way out.
    void cleaningUp();

private:
    friend class LongAction;
    void requestCancel();
    bool droppable() const { return droppable_; }

    mutable std::mutex mutex_;
    QString phase_;
    std::atomic<bool> showsBar_{true};
    std::atomic<int> percent_{-1};
    // Sequentially consistent, both: setDroppable() and LongAction::cancel() each set one and
    // then read the other, so at least one side sees that the work is to be dropped.
    std::atomic<bool> cancelRequested_{false};
    std::atomic<bool> droppable_{false};
    CancelCheck check_;
    std::function<void()> dropNow_; // asks the window to end the action without the work
};

// The one way the editor's text goes to a worker, one long action at a time (open, run, replace,
// upper case, save, split). The work gets the editor's own text in place, without a copy: the
// editor is locked (read-only, whole-text changes refused) from the start of the work until
// `done` runs. The work runs on a worker thread while the window keeps painting and answering
// (what it shows meanwhile is the business of whoever follows workStarted); work on small texts
// is done at once on the GUI thread, where it takes less than a frame.
//
// `done` runs on the GUI thread, and only while the step's context object still exists. An
// exception thrown by the work, of any kind, skips `done` and goes to the failure report: the text
// and the files stay as the work found them, unless the work wrote them itself. A work that
// stopped on request (Cancelled) is no failure: `cancelled` runs instead of `done`, and the window
// is told (actionCancelled).
class LongAction : public QObject {
    Q_OBJECT
public:
    // The work gets the editor's text in place.
    using Work = std::function<void(std::string_view text, ActionProgress& progress)>;

    // One step of an action: its work and what follows it on the GUI thread.
    struct Step {
        QObject* context = nullptr;
        // Where the work runs is decided by this size; without it, by the editor text's.
        std::optional<std::size_t> size = {};
        QString phase; // e.g. "Загрузка…"
        Work work;
        std::function<void()> done;
        std::function<void()> paint = {};     // the work's own counters, shown while it runs
        std::function<void()> cancelled = {}; // instead of `done`, when the work stopped on request
    };

    // The editor is borrowed.
    explicit LongAction(MemoEditor& editor, QObject* parent = nullptr);
    // Waits for work still running; its `done` is then dropped.
    ~LongAction() override;
    // Waits until the works of cancelled actions that the window did not wait for have ended
    // too (their clean-up done).
    void waitForDroppedWork();

    // Where an exception of the work is told; the text names it (see failureText).
    void setFailureReport(std::function<void(const QString&)> report) { report_ = std::move(report); }
    // Texts of up to this many bytes are handled at once on the GUI thread.
    void setSynchronousLimit(std::size_t bytes) { synchronousLimit_ = bytes; }

    bool isRunning() const { return running_; }
    // Asks the running work to stop. A work that has made itself droppable ends at once;
    // otherwise the action ends when the work next asks (within a few milliseconds), or as usual
    // if the work is past its last question.
    void cancel();

    // Starts an action with its first step. Refused (false) while another action runs, and
    // while a `done` runs: a step goes on with an action only through then().
    bool start(Step step);
    // From a step's `done`: `next` runs once that `done` has returned, and the step it starts is
    // the next step of the same action (a cancel asked for during the one before stops it too).
    // If it starts none, the action ends there.
    void then(std::function<void()> next);

    // What the failure report says of an exception.
    static QString failureText(const std::exception_ptr& failure);

signals:
    // Before the work goes to a worker thread (true), and once the action, with the steps it went
    // on with, has ended (false).
    void runningChanged(bool running);
    // After the last `done`, when nothing runs any more.
    void finished();
    // The action stopped on request, before `finished`.
    void actionCancelled();
    // A step's work has gone to a worker thread: `progress` tells how far it is and `paint` shows
    // its own counters, both on the GUI thread, until workEnded (which comes before its `done`).
    void workStarted(const prelvan::ActionProgress* progress, const std::function<void()>& paint);
    void workEnded();

private:
    // Tests hold the work at a chosen question (tests/support/LongActionProbe.h).
    friend struct LongActionProbe;
    using QuestionHook = std::function<void(const ActionProgress& progress, int step, int question)>;

    // One step's own state, shared with its work: a work dropped by a cancel may still be ending
    // while the next action runs.
    struct Running {
        Running(const QuestionHook& askHook, int number);
        ActionProgress progress;
        std::exception_ptr failure;
        bool cancelled = false;
    };

    static void runWork(Running& running, std::string_view text, const Work& work);
    void dropCleaningStep();
    void finish(bool dropped = false);
    void announce(bool running);

    QPointer<MemoEditor> editor_;
    std::function<void(const QString&)> report_;
    std::size_t synchronousLimit_ = std::size_t(1) << 20;
    bool running_ = false;
    bool announced_ = false;
    bool threaded_ = false;            // the step running went to a worker thread
    bool inDone_ = false;              // a step's `done` is running
    bool goingOn_ = false;             // the continuation given to then() is running
    std::function<void()> next_;       // given to then() by the `done` running
    unsigned stepsStarted_ = 0;        // ever
    std::shared_ptr<Running> current_; // the step running, or the last one
    QuestionHook askHook_;
    int stepNumber_ = 0; // of the step running in its action
    QPointer<QObject> context_;
    Step step_;
    BackgroundTask<void> task_{*this};
};

} // namespace prelvan

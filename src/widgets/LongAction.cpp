#include "widgets/LongAction.h"

#include "widgets/MemoEditor.h"
#include "widgets/WindowTexts.h"

#include <new>
#include <stdexcept>
#include <utility>

namespace prelvan {

namespace {

// The phase crosses threads as characters copied under the lock, never as a string shared with
// the other thread: its count of owners is kept inside Qt, where ThreadSanitizer cannot see it.
QString ownCopy(const QString& text)
{
    return QString(text.constData(), text.size());
}

} // namespace

ActionProgress::ActionProgress(std::function<void(const ActionProgress&)> askHook)
{
    if (askHook)
        check_ = [this, askHook = std::move(askHook)] {
            askHook(*this);
            return cancelRequested_.load();
        };
    else
        check_ = [this] { return cancelRequested_.load(); };
}

void ActionProgress::setPhase(const QString& text, bool showsBar)
{
    const std::lock_guard lock(mutex_);
    phase_ = ownCopy(text);
    showsBar_ = showsBar;
    percent_ = -1;
}

void ActionProgress::setPercent(int percent)
{
    percent_ = percent;
}

QString ActionProgress::phase() const
{
    const std::lock_guard lock(mutex_);
    return ownCopy(phase_);
}

void ActionProgress::setDroppable()
{
    droppable_.store(true);
    // A cancel asked for just before is not missed: either it sees droppable_ or this sees it.
    stopIfCancelled(check_);
}

void ActionProgress::cleaningUp()
{
    droppable_.store(true);
    if (dropNow_)
        dropNow_();
}

void ActionProgress::requestCancel()
{
    cancelRequested_.store(true);
}

LongAction::Running::Running(const QuestionHook& askHook, int number)
    : progress(askHook ? std::function<void(const ActionProgress&)>(
                             [askHook, number, asked = 0](const ActionProgress& asking) mutable {
                                 askHook(asking, number, ++asked);
                             })
                       : nullptr)
{
}

LongAction::LongAction(MemoEditor& editor, QObject* parent) : QObject(parent), editor_(&editor) {}

LongAction::~LongAction()
{
    waitForDroppedWork();
    if (running_) {
        if (threaded_)
            emit workEnded();
        if (editor_)
            editor_->unlockText();
    }
}

void LongAction::waitForDroppedWork()
{
    task_.wait();
}

void LongAction::cancel()
{
    if (!running_ || !current_)
        return;
    current_->progress.requestCancel();
    if (current_->progress.droppable())
        finish(true);
}

QString LongAction::failureText(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return QString::fromUtf8(kOutOfMemoryMessage);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QString::fromUtf8(kUnexpectedFailureMessage);
    }
}

void LongAction::then(std::function<void()> next)
{
    Q_ASSERT(inDone_);
    if (inDone_)
        next_ = std::move(next);
}

bool LongAction::start(Step step)
{
    if (running_ || inDone_ || !editor_ || editor_->isTextLocked())
        return false;
    running_ = true;
    ++stepsStarted_;
    const bool cancelAsked = goingOn_ && current_->progress.cancelRequested();
    stepNumber_ = goingOn_ ? stepNumber_ + 1 : 1;
    current_ = std::make_shared<Running>(askHook_, stepNumber_);
    current_->progress.setPhase(step.phase);
    if (cancelAsked)
        current_->progress.requestCancel();
    context_ = step.context;
    const std::string_view text = editor_->utf8Text();
    const std::size_t size = step.size.value_or(text.size());
    Work work = std::move(step.work);
    step_ = std::move(step);
    editor_->lockText();
    if (size <= synchronousLimit_) {
        runWork(*current_, text, work);
        finish();
        return true;
    }
    threaded_ = true;
    announce(true);
    emit workStarted(&current_->progress, step_.paint);
    const std::shared_ptr<Running> running = current_;
    // The action ends without waiting for the clean-up, through the task: the work calls no Qt.
    running->progress.dropNow_ = [this] { task_.post([this] { dropCleaningStep(); }); };
    task_.run([running, text, work = std::move(work)](const CancelCheck&) { runWork(*running, text, work); },
              [this, running](std::future<void>&) {
                  // A dropped step has ended already.
                  if (running == current_ && running_)
                      finish();
              });
    return true;
}

// Only a step stopped on request cleans up, and a cancel ends a droppable one at once: a stale
// request finds its step ended, or the running one dropped already or droppable itself.
void LongAction::dropCleaningStep()
{
    if (running_ && current_->progress.cancelRequested() && current_->progress.droppable())
        finish(true);
}

// Every exception is kept here, on whichever thread the work ran, for finish to report.
void LongAction::runWork(Running& running, std::string_view text, const Work& work)
{
    try {
        work(text, running.progress);
    } catch (const Cancelled&) {
        running.cancelled = true;
    } catch (...) {
        running.failure = std::current_exception();
    }
}

void LongAction::announce(bool running)
{
    if (announced_ == running)
        return;
    announced_ = running;
    emit runningChanged(running);
}

// A dropped step's work may still be running: nothing of its own is read here.
void LongAction::finish(bool dropped)
{
    if (std::exchange(threaded_, false))
        emit workEnded();
    if (editor_)
        editor_->unlockText();
    running_ = false;
    const Step step = std::exchange(step_, Step());
    const QPointer<QObject> context = std::exchange(context_, nullptr);
    const bool stopped = dropped || current_->cancelled;
    const std::exception_ptr failure = stopped ? nullptr : std::exchange(current_->failure, nullptr);
    inDone_ = true;
    if (stopped) {
        if (step.cancelled && context)
            step.cancelled();
        emit actionCancelled();
    } else if (failure) {
        if (report_)
            report_(failureText(failure));
    } else if (context && step.done) {
        step.done();
    }
    inDone_ = false;
    if (const std::function<void()> next = std::exchange(next_, nullptr)) {
        const unsigned started = stepsStarted_;
        const bool wasGoingOn = std::exchange(goingOn_, true);
        next();
        goingOn_ = wasGoingOn;
        // The step `next` started ends the action, at once or later.
        if (stepsStarted_ != started)
            return;
    }
    announce(false);
    emit finished();
}

} // namespace prelvan

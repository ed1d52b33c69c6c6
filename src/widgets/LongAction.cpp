#include "widgets/LongAction.h"

#include "widgets/MemoEditor.h"
#include "widgets/WindowTexts.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QProgressBar>
#include <QtConcurrent/QtConcurrentRun>

#include <new>
#include <stdexcept>
#include <utility>

namespace prelvan {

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
    phase_ = text;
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
    return phase_;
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

LongAction::Step::Step(const QuestionHook& askHook, int number)
    : progress(askHook ? std::function<void(const ActionProgress&)>(
                             [askHook, number, asked = 0](const ActionProgress& asking) mutable {
                                 askHook(asking, number, ++asked);
                             })
                       : nullptr)
{
}

LongAction::LongAction(MemoEditor& editor, QObject* parent) : QObject(parent), editor_(&editor)
{
    // Often enough to look alive, seldom enough to cost nothing.
    poll_.setInterval(50);
    connect(&poll_, &QTimer::timeout, this, &LongAction::showProgress);
}

LongAction::~LongAction()
{
    waitForDroppedWork();
    if (running_) {
        QApplication::restoreOverrideCursor();
        if (editor_)
            editor_->unlockText();
    }
}

void LongAction::waitForDroppedWork()
{
    for (QFuture<void>& work : works_)
        work.waitForFinished();
}

void LongAction::setIndicators(QProgressBar* bar, std::function<void(const QString&)> statusText)
{
    bar_ = bar;
    statusText_ = std::move(statusText);
}

void LongAction::cancel()
{
    if (!running_ || !step_)
        return;
    step_->progress.requestCancel();
    if (step_->progress.droppable())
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

bool LongAction::start(QObject* context, const QString& phase, Work work, std::function<void()> done,
                       std::function<void()> paint, std::function<void()> cancelled)
{
    const std::size_t size = editor_ ? editor_->utf8Text().size() : 0;
    return start(context, size, phase, std::move(work), std::move(done), std::move(paint),
                 std::move(cancelled));
}

bool LongAction::start(QObject* context, std::size_t size, const QString& phase, Work work,
                       std::function<void()> done, std::function<void()> paint,
                       std::function<void()> cancelled)
{
    if (running_ || !editor_ || editor_->isTextLocked())
        return false;
    running_ = true;
    // A step started by the `done` of the step before goes on with the same action.
    const bool goesOn = finishing_ > 0 && step_;
    const bool cancelAsked = goesOn && step_->progress.cancelRequested();
    stepNumber_ = goesOn ? stepNumber_ + 1 : 1;
    step_ = std::make_shared<Step>(askHook_, stepNumber_);
    step_->progress.setPhase(phase);
    if (cancelAsked)
        step_->progress.requestCancel();
    context_ = context;
    done_ = std::move(done);
    paint_ = std::move(paint);
    cancelled_ = std::move(cancelled);
    const std::string_view text = editor_->utf8Text();
    editor_->lockText();
    if (size <= synchronousLimit_) {
        runWork(*step_, text, work);
        finish();
        return true;
    }
    if (bar_) {
        barMinimum_ = bar_->minimum();
        barMaximum_ = bar_->maximum();
        barValue_ = bar_->value();
        barFormat_ = bar_->format();
        barTextVisible_ = bar_->isTextVisible();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    announce(true);
    showProgress();
    poll_.start();
    std::erase_if(works_, [](const QFuture<void>& started) { return started.isFinished(); });
    const std::shared_ptr<Step> step = step_;
    step->progress.dropNow_ = [this, weak = std::weak_ptr<Step>(step)] {
        QMetaObject::invokeMethod(
            this,
            [this, weak] {
                if (const std::shared_ptr<Step> dropped = weak.lock();
                    dropped && dropped == step_ && running_)
                    finish(true);
            },
            Qt::QueuedConnection);
    };
    works_.push_back(QtConcurrent::run([step, text, work = std::move(work)] { runWork(*step, text, work); }));
    auto* watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcher<void>::finished, this, [this, watcher, step] {
        watcher->deleteLater();
        // A dropped step has ended already.
        if (step == step_ && running_)
            finish();
    });
    watcher->setFuture(works_.back());
    return true;
}

// Every exception is kept here, on whichever thread the work ran, for finish to report.
void LongAction::runWork(Step& step, std::string_view text, const Work& work)
{
    try {
        work(text, step.progress);
    } catch (const Cancelled&) {
        step.cancelled = true;
    } catch (...) {
        step.failure = std::current_exception();
    }
}

void LongAction::announce(bool running)
{
    if (announced_ == running)
        return;
    announced_ = running;
    emit runningChanged(running);
}

void LongAction::showProgress()
{
    if (paint_)
        paint_();
    const ActionProgress& progress = step_->progress;
    const int percent = progress.percent();
    if (statusText_) {
        QString text = progress.phase();
        if (percent >= 0)
            text += QStringLiteral(" %1 %").arg(percent);
        statusText_(text);
    }
    if (bar_ && progress.showsBar()) {
        // The phase is written on the bar too: the status panel it also goes to may lie under it.
        bar_->setTextVisible(true);
        if (percent >= 0) {
            bar_->setRange(0, 100);
            bar_->setValue(percent);
            bar_->setFormat(progress.phase() + QStringLiteral(" %p %"));
        } else {
            bar_->setRange(0, 0); // busy
            bar_->setFormat(progress.phase());
        }
    }
}

// A dropped step's work may still be running: nothing of its own is read here.
void LongAction::finish(bool dropped)
{
    const bool threaded = poll_.isActive();
    poll_.stop();
    if (threaded) {
        if (bar_) {
            bar_->setRange(barMinimum_, barMaximum_);
            bar_->setValue(barValue_);
            bar_->setFormat(barFormat_);
            bar_->setTextVisible(barTextVisible_);
        }
        if (statusText_)
            statusText_(QString());
        QApplication::restoreOverrideCursor();
    }
    if (editor_)
        editor_->unlockText();
    running_ = false;
    const std::function<void()> done = std::exchange(done_, nullptr);
    const QPointer<QObject> context = std::exchange(context_, nullptr);
    paint_ = nullptr;
    const std::function<void()> cancelled = std::exchange(cancelled_, nullptr);
    const bool stopped = dropped || step_->cancelled;
    const std::exception_ptr failure = stopped ? nullptr : std::exchange(step_->failure, nullptr);
    ++finishing_;
    if (stopped) {
        if (cancelled && context)
            cancelled();
        emit actionCancelled();
    } else if (failure) {
        if (report_)
            report_(failureText(failure));
    } else if (context) {
        done();
    }
    --finishing_;
    // `done` may have started the next step of the same action; a step done at once inside it
    // has finished by now, and this is where the whole action ends.
    if (!running_ && finishing_ == 0) {
        announce(false);
        emit finished();
    }
}

} // namespace prelvan

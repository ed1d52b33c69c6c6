/*
 * Runs one piece of work at a time on the editor's text and shows how far it has got. A call to
 * start locks the editor and passes the work to runWork, either at once or on a pool thread;
 * finish then unlocks the editor and calls `done` or the failure report. While a worker runs, it
 * shares progress_ with the GUI thread, which polls it from a timer. The failure_ it may leave is
 * read only after the work has ended.
 */
#include "app/ui/LongAction.h"

#include "app/ui/MemoEditor.h"
#include "common/UserMessages.h"

#include <QApplication>
#include <QProgressBar>
#include <QtConcurrent/QtConcurrentRun>

#include <new>
#include <stdexcept>
#include <utility>

namespace prelvan {

void ActionProgress::setPhase(const QString& text, bool showsBar)
{
    // The mutex is there for the QString, which two threads may not touch at once. The other two
    // fields are atomics read without it, so a poll can catch the new phase with the old
    // percentage.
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

void ActionProgress::reset(const QString& phase)
{
    setPhase(phase);
    // Cleared only here and not in setPhase: a request to stop outlives a change of phase, but
    // does not reach the next action.
    cancelRequested_ = false;
}

LongAction::LongAction(MemoEditor& editor, QObject* parent) : QObject(parent), editor_(&editor)
{
    // Often enough to look alive, seldom enough to cost nothing.
    poll_.setInterval(50);
    connect(&poll_, &QTimer::timeout, this, &LongAction::showProgress);
    connect(&watcher_, &QFutureWatcher<void>::finished, this, &LongAction::finish);
}

LongAction::~LongAction()
{
    // The worker uses progress_, failure_ and the editor's text, so it must end before any of them
    // goes. The connection is cut first so that finish is not called on an object being destroyed.
    watcher_.disconnect(this);
    watcher_.waitForFinished();
    if (running_) {
        QApplication::restoreOverrideCursor();
        if (editor_)
            editor_->unlockText();
    }
}

void LongAction::setIndicators(QProgressBar* bar, std::function<void(const QString&)> statusText)
{
    bar_ = bar;
    statusText_ = std::move(statusText);
}

void LongAction::cancel()
{
    if (running_)
        progress_.cancelRequested_ = true;
}

QString LongAction::failureText(const std::exception_ptr& failure)
{
    // Rethrowing is the way to learn the type of a stored exception; the pointer must not be null.
    // bad_alloc comes before its base std::exception, or its what() would be shown in place of the
    // program's own message.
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
                       std::function<void()> paint)
{
    const std::size_t size = editor_ ? editor_->utf8Text().size() : 0;
    return start(context, size, phase, std::move(work), std::move(done), std::move(paint));
}

bool LongAction::start(QObject* context, std::size_t size, const QString& phase, Work work,
                       std::function<void()> done, std::function<void()> paint)
{
    // Refusal comes before any member changes, so the running action keeps its own `done` and
    // context. A step started from `done` passes this test because finish has already unlocked the
    // editor and cleared running_.
    if (running_ || !editor_ || editor_->isTextLocked())
        return false;
    running_ = true;
    progress_.reset(phase);
    failure_ = nullptr;
    context_ = context;
    done_ = std::move(done);
    paint_ = std::move(paint);
    const std::string_view text = editor_->utf8Text();
    editor_->lockText();
    // With the default limit, a text of 1048576 bytes is handled here and one of 1048577 goes to a
    // worker. Here `done` has already run when start returns.
    if (size <= synchronousLimit_) {
        runWork(text, work);
        finish();
        return true;
    }
    // A step started from `done` saves the right values too, since finish restores the bar before
    // calling `done`.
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
    watcher_.setFuture(QtConcurrent::run([this, text, work = std::move(work)] { runWork(text, work); }));
    return true;
}

// Every exception is kept here, on whichever thread the work ran, for finish to report.
void LongAction::runWork(std::string_view text, const Work& work)
{
    try {
        work(text, progress_);
    } catch (...) {
        failure_ = std::current_exception();
    }
}

void LongAction::announce(bool running)
{
    // An action done at once did not announce true, so the false from finish stops here and no
    // signal is sent. Between the steps of one action it also keeps true from being sent twice.
    if (announced_ == running)
        return;
    announced_ = running;
    emit runningChanged(running);
}

void LongAction::showProgress()
{
    if (paint_)
        paint_();
    const int percent = progress_.percent();
    if (statusText_) {
        QString text = progress_.phase();
        if (percent >= 0)
            text += QStringLiteral(" %1 %").arg(percent);
        statusText_(text);
    }
    if (bar_ && progress_.showsBar()) {
        // The phase is written on the bar too: the status panel it also goes to may lie under it.
        bar_->setTextVisible(true);
        if (percent >= 0) {
            bar_->setRange(0, 100);
            bar_->setValue(percent);
            // QProgressBar fills in %p itself: at 42 the bar reads the phase followed by "42 %".
            bar_->setFormat(progress_.phase() + QStringLiteral(" %p %"));
        } else {
            bar_->setRange(0, 0); // busy
            bar_->setFormat(progress_.phase());
        }
    }
}

void LongAction::finish()
{
    // The timer runs only for work on a worker, so it tells whether there are a cursor and
    // indicators to put back.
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
    // The members are emptied into locals before the call, because `done` may call start, which
    // fills them again for the next step.
    const std::function<void()> done = std::exchange(done_, nullptr);
    const QPointer<QObject> context = std::exchange(context_, nullptr);
    paint_ = nullptr;
    const std::exception_ptr failure = std::exchange(failure_, nullptr);
    // If `done` starts a small step, that step's finish raises the depth to 2 and leaves it at 1,
    // so it signals nothing; the outer one reaches 0 and signals the end. If the step went to a
    // worker, running_ is set again and its own finish signals later.
    ++finishing_;
    if (failure) {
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

/*
 * Mirrors a running action on a borrowed progress bar and a status callback by polling. The start
 * signal saves the bar's look, sets the wait cursor, keeps the progress pointer and the paint
 * function, and starts a 50 ms timer; each tick redraws from them; the end signal stops the timer
 * and puts everything back. A non-null progress_ marks the time in between.
 */
#include "widgets/ActionProgressDisplay.h"

#include "widgets/LongAction.h"

#include <QApplication>
#include <QProgressBar>

namespace prelvan {

ActionProgressDisplay::ActionProgressDisplay(LongAction& action, QProgressBar& bar,
                                             std::function<void(const QString&)> statusText, QObject* parent)
    : QObject(parent), bar_(bar), statusText_(std::move(statusText))
{
    // Often enough to look alive, seldom enough to cost nothing.
    poll_.setInterval(50);
    connect(&poll_, &QTimer::timeout, this, &ActionProgressDisplay::show);
    connect(&action, &LongAction::workStarted, this, &ActionProgressDisplay::workStarted);
    connect(&action, &LongAction::workEnded, this, &ActionProgressDisplay::workEnded);
}

ActionProgressDisplay::~ActionProgressDisplay()
{
    // Override cursors form a stack, so a display destroyed while work runs must pop the one
    // workStarted() pushed, or the wait cursor would stay.
    if (progress_)
        QApplication::restoreOverrideCursor();
}

void ActionProgressDisplay::workStarted(const ActionProgress* progress, const std::function<void()>& paint)
{
    barMinimum_ = bar_.minimum();
    barMaximum_ = bar_.maximum();
    barValue_ = bar_.value();
    barFormat_ = bar_.format();
    barTextVisible_ = bar_.isTextVisible();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    progress_ = progress;
    paint_ = paint;
    // Drawn at once, since the first tick comes 50 ms later; show() dereferences progress_, so it
    // must be set by now.
    show();
    poll_.start();
}

void ActionProgressDisplay::show()
{
    if (paint_)
        paint_();
    const ActionProgress& progress = *progress_;
    const int percent = progress.percent();
    if (statusText_) {
        QString text = progress.phase();
        if (percent >= 0)
            text += QStringLiteral(" %1 %").arg(percent);
        statusText_(text);
    }
    if (progress.showsBar()) {
        // The phase is written on the bar too: the status panel it also goes to may lie under it.
        bar_.setTextVisible(true);
        if (percent >= 0) {
            bar_.setRange(0, 100);
            bar_.setValue(percent);
            bar_.setFormat(progress.phase() + QStringLiteral(" %p %"));
        } else {
            bar_.setRange(0, 0); // busy
            bar_.setFormat(progress.phase());
        }
    }
}

void ActionProgressDisplay::workEnded()
{
    // An end without a start has nothing to restore, and going on would pop a cursor this object
    // never pushed.
    if (!progress_)
        return;
    poll_.stop();
    progress_ = nullptr;
    paint_ = nullptr;
    // The range goes back before the value, because QProgressBar ignores a value outside its
    // current range: 250 of 0..500 would be lost while the bar still ran 0..100.
    bar_.setRange(barMinimum_, barMaximum_);
    bar_.setValue(barValue_);
    bar_.setFormat(barFormat_);
    bar_.setTextVisible(barTextVisible_);
    if (statusText_)
        statusText_(QString());
    QApplication::restoreOverrideCursor();
}

} // namespace prelvan

#include "app/ui/LongAction.h"

#include <QApplication>
#include <QProgressBar>
#include <QtConcurrent/QtConcurrentRun>

namespace prelvan {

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

LongAction::LongAction(QObject* parent) : QObject(parent)
{
    // Often enough to look alive, seldom enough to cost nothing.
    poll_.setInterval(50);
    connect(&poll_, &QTimer::timeout, this, &LongAction::showProgress);
    connect(&watcher_, &QFutureWatcher<void>::finished, this, &LongAction::finish);
}

LongAction::~LongAction()
{
    watcher_.disconnect(this);
    watcher_.waitForFinished();
    if (running_)
        QApplication::restoreOverrideCursor();
}

void LongAction::setIndicators(QProgressBar* bar, std::function<void(const QString&)> statusText)
{
    bar_ = bar;
    statusText_ = std::move(statusText);
}

bool LongAction::start(std::size_t size, const QString& phase, std::function<void(ActionProgress&)> work,
                       std::function<void()> done, std::function<void()> paint)
{
    if (running_)
        return false;
    progress_.setPhase(phase);
    if (size <= synchronousLimit_) {
        work(progress_);
        done();
        emit finished();
        return true;
    }
    running_ = true;
    done_ = std::move(done);
    paint_ = std::move(paint);
    if (bar_) {
        barMinimum_ = bar_->minimum();
        barMaximum_ = bar_->maximum();
        barValue_ = bar_->value();
        barFormat_ = bar_->format();
        barTextVisible_ = bar_->isTextVisible();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    emit runningChanged(true);
    showProgress();
    poll_.start();
    watcher_.setFuture(QtConcurrent::run([this, work = std::move(work)] { work(progress_); }));
    return true;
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
            bar_->setFormat(progress_.phase() + QStringLiteral(" %p %"));
        } else {
            bar_->setRange(0, 0); // busy
            bar_->setFormat(progress_.phase());
        }
    }
}

void LongAction::finish()
{
    poll_.stop();
    if (bar_) {
        bar_->setRange(barMinimum_, barMaximum_);
        bar_->setValue(barValue_);
        bar_->setFormat(barFormat_);
        bar_->setTextVisible(barTextVisible_);
    }
    if (statusText_)
        statusText_(QString());
    running_ = false;
    QApplication::restoreOverrideCursor();
    emit runningChanged(false);
    const std::function<void()> done = std::move(done_);
    done_ = nullptr;
    paint_ = nullptr;
    done();
    emit finished();
}

} // namespace prelvan

#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QProgressBar;

namespace prelvan {

class ActionProgress;
class LongAction;

// Shows a long action's work while it runs on a worker thread: the wait cursor, the phase and its
// percentage in a status text and on the progress bar, and the work's own counters. The bar gets
// back its range, value and text when the work ends, and the status text is emptied.
class ActionProgressDisplay : public QObject {
    Q_OBJECT
public:
    // The bar is borrowed; make the display a child of the action, so that it sees the action's end.
    ActionProgressDisplay(LongAction& action, QProgressBar& bar,
                          std::function<void(const QString&)> statusText, QObject* parent = nullptr);
    ~ActionProgressDisplay() override;

private:
    void workStarted(const ActionProgress* progress, const std::function<void()>& paint);
    void show();
    void workEnded();

    QProgressBar& bar_;
    std::function<void(const QString&)> statusText_;
    const ActionProgress* progress_ = nullptr; // while the work runs
    std::function<void()> paint_;
    QTimer poll_;
    int barMinimum_ = 0, barMaximum_ = 100, barValue_ = 0;
    QString barFormat_;
    bool barTextVisible_ = false;
};

} // namespace prelvan

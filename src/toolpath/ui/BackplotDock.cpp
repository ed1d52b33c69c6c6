#include "toolpath/ui/BackplotDock.h"

#include "toolpath/ui/BackplotPane.h"
#include "widgets/SettingsStore.h"

#include <QAction>
#include <QMainWindow>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace prelvan {

BackplotDock::BackplotDock(MemoEditor& editor, QString settingsFile, QMainWindow& window)
    : QDockWidget(QStringLiteral("Траектория"), &window), window_(window),
      settingsFile_(std::move(settingsFile))
{
    setObjectName(QStringLiteral("backplotDock"));
    pane_ = new BackplotPane(editor, this);
    setWidget(pane_);
    toggleViewAction()->setObjectName(QStringLiteral("backplotAction"));
    toggleViewAction()->setText(QStringLiteral("&Траектория"));
    window_.addDockWidget(Qt::RightDockWidgetArea, this);
    // Hidden by default: the window keeps its design layout.
    hide();

    restoring_ = true;
    window_.restoreState(prelvan::SettingsStore(settingsFile_).readPaneLayout());
    restoring_ = false;
    // Shown from the start: the window has no size yet to measure what the pane takes.
    restoredShown_ = !isHidden();

    // After the dock has changed: the action says so before.
    connect(toggleViewAction(), &QAction::toggled, this, [this](bool shown) {
        // Also called while the window is being destroyed, when it is a QMainWindow no more.
        const auto* mainWindow = qobject_cast<const QMainWindow*>(static_cast<const QObject*>(&window_));
        const QSize before =
            mainWindow && mainWindow->centralWidget() ? mainWindow->centralWidget()->size() : QSize();
        QTimer::singleShot(0, this, [this, shown, before] {
            makeRoom(shown, before);
            if (shown)
                emit placed();
        });
    });
    saveDelay_.setSingleShot(true);
    saveDelay_.setInterval(500);
    connect(&saveDelay_, &QTimer::timeout, this, &BackplotDock::saveLayout);
    connect(this, &QDockWidget::visibilityChanged, this, &BackplotDock::saveLayout);
    connect(this, &QDockWidget::dockLocationChanged, this, &BackplotDock::saveLayout);
    connect(this, &QDockWidget::topLevelChanged, this, &BackplotDock::saveLayout);
}

void BackplotDock::makeRoom(bool shown, QSize centralBefore)
{
    if (window_.isMaximized() || window_.isFullScreen())
        return;
    if (!shown) {
        window_.resize(window_.size() - room_);
        room_ = QSize(0, 0);
        return;
    }
    const bool restored = std::exchange(restoredShown_, false);
    if (isFloating() || isHidden() || !room_.isNull() || !window_.centralWidget())
        return;
    // What the editor's side lost to the pane and its splitter.
    QSize lost = centralBefore - window_.centralWidget()->size();
    if (restored) {
        const int splitter = style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, this);
        const Qt::DockWidgetArea area = window_.dockWidgetArea(this);
        lost = area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea
                   ? QSize(width() + splitter, 0)
                   : QSize(0, height() + splitter);
    }
    room_ = QSize(std::max(0, lost.width()), std::max(0, lost.height()));
    // Not beyond the screen: the window grows as far as it can and moves back onto it.
    if (const QScreen* screen = window_.screen()) {
        const QRect free = screen->availableGeometry();
        const QRect frame = window_.frameGeometry();
        room_ = room_.boundedTo(free.size() - frame.size()).expandedTo(QSize(0, 0));
        const QRect grown = frame.adjusted(0, 0, room_.width(), room_.height());
        const QPoint back(std::max(0, grown.right() - free.right()),
                          std::max(0, grown.bottom() - free.bottom()));
        if (!back.isNull())
            window_.move(window_.pos() - back);
    }
    window_.resize(window_.size() + room_);
}

void BackplotDock::resizeEvent(QResizeEvent* event)
{
    QDockWidget::resizeEvent(event);
    if (window_.isVisible() && !isHidden())
        saveDelay_.start();
}

void BackplotDock::moveEvent(QMoveEvent* event)
{
    QDockWidget::moveEvent(event);
    if (window_.isVisible() && isFloating() && !isHidden())
        saveDelay_.start();
}

void BackplotDock::saveLayout()
{
    // Only what the user does: the dock also hides when the window closes, and that is no choice.
    if (restoring_ || !window_.isVisible())
        return;
    saveDelay_.stop();
    prelvan::SettingsStore(settingsFile_).writePaneLayout(window_.saveState());
}

} // namespace prelvan

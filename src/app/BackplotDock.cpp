/*
 * Holds the backplot pane in a dock on the right of the main window and keeps the window's pane
 * layout in the settings. The constructor restores the stored layout before it connects the
 * signals that save it. Showing, docking and floating save at once, while moves and resizes go
 * through a timer that ends in the same saveLayout().
 */
#include "app/BackplotDock.h"

#include "app/BackplotPane.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QMainWindow>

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
    // restoreState() finds a dock by its object name, so the dock has to be named and added to the
    // window first.
    window_.restoreState(prelvan::SettingsStore(settingsFile_).readPaneLayout());
    restoring_ = false;

    saveDelay_.setSingleShot(true);
    // Each start() begins the wait anew, so a drag is written once, 500 ms after its last event.
    saveDelay_.setInterval(500);
    connect(&saveDelay_, &QTimer::timeout, this, &BackplotDock::saveLayout);
    connect(this, &QDockWidget::visibilityChanged, this, &BackplotDock::saveLayout);
    connect(this, &QDockWidget::dockLocationChanged, this, &BackplotDock::saveLayout);
    connect(this, &QDockWidget::topLevelChanged, this, &BackplotDock::saveLayout);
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
    // The write below includes whatever a waiting timer would have saved.
    saveDelay_.stop();
    prelvan::SettingsStore(settingsFile_).writePaneLayout(window_.saveState());
}

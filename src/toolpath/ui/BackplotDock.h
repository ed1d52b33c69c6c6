#pragma once

#include <QDockWidget>
#include <QString>
#include <QTimer>

class QMainWindow;

namespace prelvan {

class BackplotPane;
class MemoEditor;

// The dock that holds the backplot pane beside the main window's editor. Hidden until the user
// shows it; whether it is shown and where it sits (side, floating, size) is stored in the settings
// store and restored when the program starts.
class BackplotDock : public QDockWidget {
    Q_OBJECT
public:
    // Adds itself to the window. settingsFile as for SettingsStore (empty: the program's own).
    BackplotDock(MemoEditor& editor, QString settingsFile, QMainWindow& window);

    BackplotPane* pane() const { return pane_; }

signals:
    // Shown and given its room: the window's geometry has settled.
    void placed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void saveLayout();
    // A docked pane gets its own room: the window grows by what the pane took from the editor's
    // side when it is shown and gives that back when it is hidden, so the design layout stays.
    void makeRoom(bool shown, QSize centralBefore);

    BackplotPane* pane_;
    QMainWindow& window_;
    QString settingsFile_;
    QTimer saveDelay_; // a drag of the splitter or of the floating dock is stored once it rests
    bool restoring_ = false;
    QSize room_{0, 0};           // what the window grew by for the shown pane
    bool restoredShown_ = false; // shown by the stored layout, not yet given its room
};

} // namespace prelvan

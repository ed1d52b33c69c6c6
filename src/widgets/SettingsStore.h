#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace prelvan {

// The program's stored values: the split output path "pach", the list of recently used files
// "recent" (newest first), and the place and visibility of the main window's side panes "layout"
// (opaque bytes from QMainWindow::saveState).
//
// Where it lives:
// - settingsFile given (tests): that INI file, key "pach" in section [Prelvan].
// - otherwise on Windows: the registry, HKEY_CURRENT_USER\Software\Prelvan (a key every user may
//   write), string value "pach".
// - otherwise elsewhere: the per-user INI file QSettings keeps for organisation "Prelvan",
//   application "prelvan" (on Linux ~/.config/Prelvan/prelvan.ini), key "pach" in section [Prelvan].
// The recent files and the pane layout live beside "pach".
//
// Each call opens the store and releases it before returning; nothing is cached here.
class SettingsStore {
public:
    explicit SettingsStore(QString settingsFile = {});

    struct Reading {
        QString path;  // empty when there is no value or the store cannot be opened
        QString error; // set only when a value exists but is not a string
    };
    Reading readSplitPath() const;

    // Stores the path, replacing any earlier one. On failure returns the reason, naming the place.
    std::optional<QString> writeSplitPath(const QString& path) const;

    // Missing or unreadable entries give an empty list.
    QStringList readRecentFiles() const;
    std::optional<QString> writeRecentFiles(const QStringList& files) const;

    // Empty when there is none or the store cannot be opened: the panes then take their defaults.
    QByteArray readPaneLayout() const;
    // A layout that cannot be stored is not worth a message: the panes start at their defaults.
    void writePaneLayout(const QByteArray& layout) const;

    // Where the value lives, as a person would name it (for messages).
    QString placeName() const;

private:
    QString settingsFile_;
};

} // namespace prelvan

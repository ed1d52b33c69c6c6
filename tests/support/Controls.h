#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

// A control of a window by its object name, as the window names it; null when there is none. A
// main window's client area is searched first: the windows it owns have controls of the same names.
template <typename T> T* ui(const QObject& window, const char* name)
{
    const QString objectName = QString::fromLatin1(name);
    if (const auto* client = window.findChild<QWidget*>(QStringLiteral("ClientArea")))
        if (T* found = client->findChild<T*>(objectName))
            return found;
    return window.findChild<T*>(objectName);
}

// Keyboard access of the main window: the shortcuts of its menu commands and the key of "Обработка".
#include "app/MainWindow.h"

#include <QAction>
#include <QKeySequence>
#include <QPushButton>

namespace prelvan {

namespace {

// The platform's keys for a standard command, then the extra ones, each once.
QList<QKeySequence> keysOf(QKeySequence::StandardKey standard, const QList<QKeySequence>& extra = {})
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(standard);
    for (const QKeySequence& key : extra)
        if (!keys.contains(key))
            keys << key;
    return keys;
}

} // namespace

void TForm1::createKeys()
{
    Open->setShortcuts(QKeySequence::Open);
    Save->setShortcuts(QKeySequence::Save);
    Print->setShortcuts(QKeySequence::Print);
    // "Выход" gets no key: closing before a run asks nothing, so a stray key would lose typing.

    undoAction->setShortcuts(keysOf(QKeySequence::Undo));
    redoAction->setShortcuts(keysOf(QKeySequence::Redo, {QKeySequence(Qt::CTRL | Qt::Key_Y)}));
    replaceAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_H), QKeySequence(Qt::CTRL | Qt::Key_F)});
    // Not QKeySequence::FindNext: on some desktops it is Ctrl+G, which goes to a line here.
    findNextAction->setShortcut(QKeySequence(Qt::Key_F3));
    goToLineAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));

    // The button keeps its caption; the key works anywhere in the window.
    runAction = new QAction(QStringLiteral("Обработка"), this);
    runAction->setObjectName(QStringLiteral("runAction"));
    runAction->setShortcut(QKeySequence(Qt::Key_F5));
    addAction(runAction);
    Obrabotka->setToolTip(QStringLiteral("F5"));
    connect(runAction, &QAction::triggered, Obrabotka, &QPushButton::click);
}

} // namespace prelvan

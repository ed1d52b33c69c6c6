// Keyboard access of the main window: the shortcuts of its commands, the "Правка" menu, and go to
// line and find next behind them.
#include "app/MainWindow.h"

#include "widgets/MemoEditor.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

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

    editMenu = new QMenu(QStringLiteral("&Правка"), this);
    editMenu->setObjectName(QStringLiteral("editMenu"));
    menuBar()->insertMenu(Nastroyki->menuAction(), editMenu);
    auto item = [this](const char* name, const QString& caption, const QList<QKeySequence>& keys) {
        QAction* action = editMenu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        return action;
    };
    // In the editor the widget answers these keys itself, with the same commands.
    undoAction = item("undoAction", QStringLiteral("&Отменить"), keysOf(QKeySequence::Undo));
    redoAction = item("redoAction", QStringLiteral("&Повторить"),
                      keysOf(QKeySequence::Redo, {QKeySequence(Qt::CTRL | Qt::Key_Y)}));
    editMenu->addSeparator();
    replaceAction = item("replaceAction", QStringLiteral("&Найти и заменить..."),
                         {QKeySequence(Qt::CTRL | Qt::Key_H), QKeySequence(Qt::CTRL | Qt::Key_F)});
    // Not QKeySequence::FindNext: on some desktops it is Ctrl+G, which goes to a line here.
    findNextAction = item("findNextAction", QStringLiteral("Найти &далее"), {QKeySequence(Qt::Key_F3)});
    goToLineAction =
        item("goToLineAction", QStringLiteral("Перейти к &строке..."), {QKeySequence(Qt::CTRL | Qt::Key_G)});
    connect(undoAction, &QAction::triggered, memo1, &MemoEditor::undo);
    connect(redoAction, &QAction::triggered, memo1, &MemoEditor::redo);
    connect(replaceAction, &QAction::triggered, this, &TForm1::ToolButton9Click);
    connect(findNextAction, &QAction::triggered, this, &TForm1::findNext);
    connect(goToLineAction, &QAction::triggered, this, &TForm1::goToLine);

    // The button keeps its caption; the key works anywhere in the window.
    runAction = new QAction(QStringLiteral("Обработка"), this);
    runAction->setObjectName(QStringLiteral("runAction"));
    runAction->setShortcut(QKeySequence(Qt::Key_F5));
    addAction(runAction);
    Obrabotka->setToolTip(QStringLiteral("F5"));
    connect(runAction, &QAction::triggered, Obrabotka, &QPushButton::click);
}

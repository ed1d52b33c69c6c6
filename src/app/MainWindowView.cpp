// The "Вид" menu: the commands that show or hide the window's side panes.
#include "app/MainWindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

void TForm1::addViewCommand(QAction* command)
{
    if (!viewMenu) {
        viewMenu = new QMenu(QStringLiteral("&Вид"), this);
        viewMenu->setObjectName(QStringLiteral("viewMenu"));
        menuBar()->insertMenu(Nastroyki->menuAction(), viewMenu);
    }
    viewMenu->addAction(command);
}

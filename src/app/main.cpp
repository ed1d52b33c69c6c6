/*
 * Sets up Qt before any window; dialogs is declared before program, which borrows it and is
 * destroyed first.
 */
#include "app/ProgramBody.h"
#include "widgets/Dialogs.h"
#include "widgets/QtTranslation.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    prelvan::installQtTranslation(application);
    prelvan::QtDialogs dialogs;
    prelvan::Project1 program(dialogs);
    return program.run(QApplication::arguments());
}

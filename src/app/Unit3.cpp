/*
 * Builds the About dialog at a fixed size; the program body is borrowed.
 */
#include "app/Unit3.h"

#include "app/Project1.h"

TAboutBox::TAboutBox(Project1& app, QWidget* parent) : QDialog(parent), app_(app)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Версия"));
    setFixedSize(298, 213);
}

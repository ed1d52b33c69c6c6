/*
 * Sets up a fixed-size window whose title is fetched again from Project1::Title() on every showing
 * and activation.
 */
#include "splitting/Unit6.h"

#include "app/Project1.h"

#include <QEvent>

TForm6::TForm6(Project1& app, QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), app_(app)
{
    setObjectName(QStringLiteral("Form6"));
    setFixedSize(430, 367);
    move(506, 290);
}

void TForm6::FormActivate() { setWindowTitle(Project1::Title()); }

void TForm6::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormActivate();
}

void TForm6::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Only gaining activation refreshes the title; losing it sends the same event.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

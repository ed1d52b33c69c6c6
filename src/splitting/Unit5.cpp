/*
 * Sets up a window of fixed size and takes its title from Project1::Title() anew each time it is
 * shown or activated.
 */
#include "splitting/Unit5.h"

#include "app/Project1.h"

#include <QEvent>

TForm5::TForm5(Project1& app, QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), app_(app)
{
    setObjectName(QStringLiteral("Form5"));
    setFixedSize(264, 176);
    move(528, 271);
}

void TForm5::FormActivate() { setWindowTitle(Project1::Title()); }

void TForm5::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormActivate();
}

void TForm5::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Losing activation raises this event too, hence the second test.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

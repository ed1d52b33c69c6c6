/*
 * Builds the window once in the constructor and passes the first three buttons on as signals of
 * the dialog, so a receiver can read both texts through the getters. The last button only hides
 * the window, which keeps the texts for the next showOver().
 */
#include "widgets/ReplaceDialog.h"

#include "widgets/DialogPlace.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace prelvan {

ReplaceDialog::ReplaceDialog(QWidget* owner) : QDialog(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("ReplaceDialog1"));
    setWindowTitle(QStringLiteral("Заменить"));
    setModal(false);

    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    ReplaceEdit = new QLineEdit(this);
    ReplaceEdit->setObjectName(QStringLiteral("ReplaceEdit"));
    auto* findLabel = new QLabel(QStringLiteral("Что:"), this);
    findLabel->setBuddy(FindEdit);
    auto* replaceLabel = new QLabel(QStringLiteral("Чем:"), this);
    replaceLabel->setBuddy(ReplaceEdit);

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Buttons in a dialog are auto-default, so a focused one would take over Enter. With this
        // off, Enter in either field presses FindButton, the default set below.
        b->setAutoDefault(false);
        return b;
    };
    FindButton = button("FindButton", QStringLiteral("Найти далее"));
    ReplaceButton = button("ReplaceButton", QStringLiteral("Заменить"));
    ReplaceAllButton = button("ReplaceAllButton", QStringLiteral("Заменить все"));
    CloseButton = button("CloseButton", QStringLiteral("Отмена"));
    FindButton->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(FindEdit, 0, 1);
    grid->addWidget(replaceLabel, 1, 0);
    grid->addWidget(ReplaceEdit, 1, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {FindButton, ReplaceButton, ReplaceAllButton, CloseButton})
        buttons->addWidget(b);
    buttons->addStretch();
    // The buttons span three rows. The third holds no field and takes the spare height, which
    // keeps the two fields together at the top.
    grid->addLayout(buttons, 0, 2, 3, 1);
    grid->setRowStretch(2, 1);

    connect(FindButton, &QPushButton::clicked, this, &ReplaceDialog::find);
    connect(ReplaceButton, &QPushButton::clicked, this, &ReplaceDialog::replace);
    connect(ReplaceAllButton, &QPushButton::clicked, this, &ReplaceDialog::replaceAll);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
}

QString ReplaceDialog::findText() const
{
    return FindEdit->text();
}
QString ReplaceDialog::replaceText() const
{
    return ReplaceEdit->text();
}
void ReplaceDialog::setFindText(const QString& text)
{
    FindEdit->setText(text);
}
void ReplaceDialog::setReplaceText(const QString& text)
{
    ReplaceEdit->setText(text);
}

void ReplaceDialog::showOver(const QWidget& area)
{
    // A visible window stays where the user moved it and is only raised. A hidden one is placed
    // before show(), so it does not appear elsewhere first.
    if (isVisible())
        raise();
    else
        prelvan::placeOver(*this, area);
    show();
    activateWindow();
    FindEdit->setFocus();
    // With the old text selected, typing replaces it at once.
    FindEdit->selectAll();
}

} // namespace prelvan

/*
 * Builds a modeless window for finding and replacing text and places it next to its owner. The
 * constructor creates the fields and buttons and passes each click on to find, replace, replaceAll
 * or the dialog's reject. The texts go in and out through the accessors, and showBesideOwner
 * brings the window up, whether it is hidden or already open.
 */
#include "app/ui/ReplaceDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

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
        // Push buttons in a QDialog are auto-default, so Enter would press whichever has the
        // focus. With that off, the default button set below keeps Enter.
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
    // The column of buttons spans three rows, though the fields fill only two. The empty third row
    // takes the spare height, which keeps the fields at the top.
    grid->addLayout(buttons, 0, 2, 3, 1);
    grid->setRowStretch(2, 1);

    connect(FindButton, &QPushButton::clicked, this, &ReplaceDialog::find);
    connect(ReplaceButton, &QPushButton::clicked, this, &ReplaceDialog::replace);
    connect(ReplaceAllButton, &QPushButton::clicked, this, &ReplaceDialog::replaceAll);
    // QDialog's reject hides the dialog without destroying it, so both fields keep their texts for
    // the next time.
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

void ReplaceDialog::showBesideOwner()
{
    // A dialog that is already open stays where the user has put it.
    if (isVisible()) {
        raise();
    } else {
        // The size must be settled first, because the placing below uses width() and height().
        adjustSize();
        if (const QWidget* owner = parentWidget()) {
            const QRect frame = owner->window()->frameGeometry();
            QPoint place(frame.right() + 1, frame.top());
            if (const QScreen* screen = owner->screen()) {
                // Example: on a screen whose right edge is 1919, an owner ending at 1800 puts a
                // dialog 300 wide at 1801. That would reach 2101, so it moves back to 1619.
                const QRect room = screen->availableGeometry();
                // No room to the right: overlap the owner's right edge instead of leaving the screen.
                if (place.x() + width() > room.right())
                    place.setX(std::max(room.left(), room.right() - width()));
                // std::clamp needs its lower bound not to exceed the upper one; the inner max sees
                // to that when the dialog is taller than the screen, and its top edge then stays
                // in view.
                place.setY(std::clamp(place.y(), room.top(), std::max(room.top(), room.bottom() - height())));
            }
            move(place);
        }
    }
    show();
    activateWindow();
    FindEdit->setFocus();
    // With the old text selected, typing replaces it at once.
    FindEdit->selectAll();
}

/*
 * Runs modal dialogs and turns each outcome into a plain value: a bool, an index, a name or an
 * empty optional. Message boxes share the application name as their title, and the Yes/No
 * questions get their captions from one helper once their buttons exist. No state is kept between
 * calls; printer choices travel back in the caller's QPrinter.
 */
#include "widgets/Dialogs.h"

#include "widgets/DialogPlace.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace prelvan {

namespace {

QString title()
{
    return QApplication::applicationName();
}

// Russian button texts even when Qt's own translation is missing.
void nameButtons(QMessageBox& box)
{
    const std::pair<QMessageBox::StandardButton, QString> names[] = {
        {QMessageBox::Yes, QStringLiteral("Да")},
        {QMessageBox::No, QStringLiteral("Нет")},
        {QMessageBox::Cancel, QStringLiteral("Отмена")},
    };
    // button() gives null for a standard button the box lacks, so a plain Yes/No box simply skips
    // the Cancel entry.
    for (const auto& [which, name] : names)
        if (QAbstractButton* button = box.button(which))
            button->setText(name);
}

} // namespace

void QtDialogs::showMessage(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, title(), text, QMessageBox::Ok, parent);
    box.exec();
}

bool QtDialogs::askYesNo(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, title(), text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    nameButtons(box);
    // With no Cancel button, Qt treats the single No button as the escape button, so closing the
    // box counts as false.
    return box.exec() == QMessageBox::Yes;
}

Dialogs::Answer QtDialogs::askYesNoCancel(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, title(), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    nameButtons(box);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

void QtDialogs::reportError(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, title(), text, QMessageBox::Ok, parent);
    box.exec();
}

bool QtDialogs::reportAtLine(QWidget* parent, const QString& text, bool error)
{
    QMessageBox box(error ? QMessageBox::Critical : QMessageBox::NoIcon, title(), text, QMessageBox::Ok,
                    parent);
    const QPushButton* goTo = box.addButton(QStringLiteral("Перейти к строке"), QMessageBox::ActionRole);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    // For a custom button exec() returns an opaque value, so the pressed button is compared by
    // pointer; the box owns it and is still alive here.
    return box.clickedButton() == goTo;
}

int QtDialogs::askChoice(QWidget* parent, const QString& text, const QStringList& buttons, int escape)
{
    QMessageBox box(QMessageBox::Warning, title(), text, QMessageBox::NoButton, parent);
    QList<QAbstractButton*> added;
    for (const QString& caption : buttons)
        added << box.addButton(caption, QMessageBox::ActionRole);
    if (!added.isEmpty())
        box.setDefaultButton(qobject_cast<QPushButton*>(added.front()));
    // An escape outside the list, such as -1, marks no button and is still the value returned when
    // no listed button was clicked.
    if (escape >= 0 && escape < added.size())
        box.setEscapeButton(added[escape]);
    box.exec();
    // With three captions and escape 2, Escape clicks the third button and gives 2; a null
    // clickedButton() gives -1 here and so falls back to escape.
    const int pressed = int(added.indexOf(box.clickedButton()));
    return pressed >= 0 ? pressed : escape;
}

std::optional<int> QtDialogs::getLineNumber(QWidget* parent, int current, int last)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Перейти к строке"));
    dialog.setLabelText(QStringLiteral("Номер строки (1 - %1):").arg(last));
    dialog.setInputMode(QInputDialog::IntInput);
    // The range goes in before the value, because a value set first would be clamped to the range
    // in force at that moment.
    dialog.setIntRange(1, last);
    dialog.setIntValue(current);
    // Done before exec(): an explicit move() stops Qt from centring the dialog on its parent when
    // it is shown.
    if (parent && !parent->isWindow())
        placeOver(dialog, *parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.intValue();
}

QString QtDialogs::getOpenFileName(QWidget* parent, const QString& folder)
{
    return QFileDialog::getOpenFileName(parent, QString(), folder);
}

QString QtDialogs::getSaveFileName(QWidget* parent, const QString& initialName)
{
    // The empty filter and null selected filter are passed to reach the options parameter behind
    // them.
    return QFileDialog::getSaveFileName(parent, QString(), initialName, QString(), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

std::optional<QFont> QtDialogs::getFont(QWidget* parent, const QFont& initial)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, parent);
    // On cancel Qt hands back the initial font, so only the flag tells a choice from a cancel.
    return ok ? std::optional<QFont>(font) : std::nullopt;
}

void QtDialogs::printerSetup(QWidget* parent, QPrinter& printer)
{
    // The dialog writes accepted settings straight into the printer, so its result code is not
    // needed.
    QPageSetupDialog dialog(&printer, parent);
    dialog.exec();
}

bool QtDialogs::printSetup(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    // Printing to a PDF file works without any printer installed.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // These options only enable the choices; what the user picks is stored in the printer, where
    // the caller reads it through printRange().
    dialog.setOption(QAbstractPrintDialog::PrintSelection, true);
    return dialog.exec() == QDialog::Accepted;
}

int QtDialogs::showModal(QDialog& window)
{
    return window.exec();
}

} // namespace prelvan

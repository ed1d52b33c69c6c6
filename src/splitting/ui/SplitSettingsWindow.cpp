/*
 * Shows the stored split path and lets the user replace it through a save dialog. The settings
 * file is the shared state: FormActivate() reads it into Label1 on each showing or activation, and
 * ButtonRedPapkuClick() writes the chosen name back to it. Errors from both directions go to the
 * Dialogs object given to the constructor.
 */
#include "splitting/ui/SplitSettingsWindow.h"

#include "widgets/DesignFont.h"
#include "widgets/Dialogs.h"
#include "widgets/ElidedLabel.h"
#include "widgets/SettingsStore.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace prelvan {

TForm6::TForm6(prelvan::Dialogs& dialogs, QString settingsFile, QString title, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), dialogs_(dialogs),
      settingsFile_(std::move(settingsFile)), title_(std::move(title))
{
    setObjectName(QStringLiteral("Form6"));
    setFont(prelvan::designFont(QStringLiteral("MS Sans Serif"), 11));
    setFixedSize(430, 367);
    move(506, 290);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setGeometry(8, 8, 417, 345);

    auto button = [this](const char* name, const QString& caption, QRect place) {
        auto* b = new QPushButton(caption, Panel1);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(place);
        return b;
    };
    ButtonRedEndFile = button("ButtonRedEndFile", QStringLiteral("Редактирование вставки в конец файла"),
                              QRect(8, 16, 225, 25));
    ButtonRedPapku =
        button("ButtonRedPapku", QStringLiteral("Редактировать конечную папку "), QRect(8, 56, 225, 25));
    connect(ButtonRedPapku, &QPushButton::clicked, this, &TForm6::ButtonRedPapkuClick);

    // As wide as the text area below it: a path rarely fits in less, and what does not fit is
    // elided in the middle with the whole path as the tool tip.
    Label1 = new prelvan::ElidedLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(19, 96, 382, 33);

    Memo1 = new QPlainTextEdit(Panel1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 136, 393, 201);
}

void TForm6::FormActivate()
{
    setWindowTitle(title_);
    const prelvan::SettingsStore::Reading reading = prelvan::SettingsStore(settingsFile_).readSplitPath();
    if (!reading.error.isEmpty()) {
        // Activation can come often, for instance when a message box over this window closes, so
        // an unchanged error is reported only once. It is remembered before the report, because an
        // activation during reportError() would otherwise report it again.
        if (reading.error != reportedReadError_) {
            reportedReadError_ = reading.error;
            dialogs_.reportError(this, reading.error);
        }
        // Label1 keeps the last path it showed when the reading fails.
        return;
    }
    // A good reading forgets the error, so the same one is reported again if it returns later.
    reportedReadError_.clear();
    Label1->setText(reading.path);
}

void TForm6::ButtonRedPapkuClick()
{
    const QString fileName = dialogs_.getSaveFileName(this, SaveDialog1FileName_);
    // An empty name leaves the label, the remembered name and the settings file as they were.
    if (fileName.isEmpty())
        return;
    // Kept so that the next dialog is given this name.
    SaveDialog1FileName_ = fileName;
    Label1->setText(fileName);
    if (const auto error = prelvan::SettingsStore(settingsFile_).writeSplitPath(fileName))
        dialogs_.reportError(this, *error);
}

void TForm6::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormActivate();
}

void TForm6::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The path is read again on gaining activation, not on losing it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

} // namespace prelvan

// The document commands of the main window: Open, Save, Clear and the total-lines counter.
#include "app/MainWindow.h"
#include "app/ProgramBody.h"
#include "common/UserMessages.h"
#include "platform/Cp1251.h"
#include "platform/Dialogs.h"
#include "platform/MemoEditor.h"
#include "platform/TextFile.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

#include <new>

void TForm1::ToolButton1Click()
{
    Indikator->setValue(0);
    setStatusPanelText(1, QString());
    memo1->clearText();

    const QString fileName = dialogs_.getOpenFileName(this);
    if (!fileName.isEmpty()) {
        try {
            std::string bytes;
            const prelvan::FileResult read = prelvan::readBytes(fileName, bytes);
            if (!read.ok) {
                dialogs_.reportError(this, read.message());
                return;
            }
            memo1->setProgramText(prelvan::normalizeLineBreaks(bytes), false);
        } catch (const std::bad_alloc&) {
            memo1->clearText();
            dialogs_.reportError(this, QString::fromUtf8(prelvan::kOutOfMemoryMessage));
            return;
        }
        Label1->setText(QFileInfo(fileName).absoluteFilePath());
        Label1->adjustSize();
        Panel2->setText(QStringLiteral("0"));
        Panel1->setText(QString::number(memo1->lineCount() - 1));
    }
    emit documentReplaced();
}

void TForm1::OpenClick()
{
    ToolButton1Click();
}

void TForm1::ToolButton2Click()
{
    const QString fileName = dialogs_.getSaveFileName(this, QString());
    if (fileName.isEmpty())
        return;
    try {
        const prelvan::Cp1251Text text = memo1->programText();
        if (text.firstUnmappable) {
            const int line = memo1->lineNumberAt(*text.firstUnmappable);
            const QString question =
                QStringLiteral(" Строка %1 содержит символы, которых нет в кодировке 1251. \n"
                               " Записать их в файл как \"?\"? ")
                    .arg(line);
            if (!dialogs_.askYesNo(this, question))
                return;
        }
        // A device or a FIFO under the chosen name is refused, not fed and not replaced.
        const prelvan::FileResult written =
            prelvan::writeBytes(fileName, text.bytes, prelvan::SpecialTarget::Refuse);
        if (!written.ok)
            dialogs_.reportError(this, written.message());
    } catch (const std::bad_alloc&) {
        dialogs_.reportError(this, QString::fromUtf8(prelvan::kOutOfMemoryMessage));
    }
}

void TForm1::SaveClick()
{
    ToolButton2Click();
}

void TForm1::ToolButton6Click()
{
    memo1->clearText();
    Panel1->setText(QStringLiteral("0"));
    Panel2->setText(QStringLiteral("0"));
    Label1->clear();
    emit documentReplaced();
    memo1->setFocus();
    Indikator->setValue(0);
}

void TForm1::memo1KeyDown(int, Qt::KeyboardModifiers)
{
    // Counted before the key changes the text: Enter at the end of 3 lines still shows 3.
    Panel1->setText(QString::number(memo1->lineCount()));
}

// The document commands of the main window: Open, Save, Clear, the total-lines counter, and what
// the window shows of the document (its file, whether it is saved).
#include "app/MainWindow.h"
#include "common/UserMessages.h"
#include "platform/Cp1251.h"
#include "platform/Dialogs.h"
#include "platform/ElidedLabel.h"
#include "platform/MemoEditor.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

#include <new>

bool TForm1::hasUnsavedChanges() const
{
    return memo1->isModified();
}

bool TForm1::askToSaveChanges()
{
    if (!hasUnsavedChanges())
        return true;
    switch (dialogs_.askYesNoCancel(
        this, QStringLiteral(" Содержимое редактора изменилось \n\r Хотите сохранить данные?"))) {
    case prelvan::Dialogs::Answer::Yes:
        return saveDocument();
    case prelvan::Dialogs::Answer::No:
        return true;
    case prelvan::Dialogs::Answer::Cancel:
        break;
    }
    return false;
}

void TForm1::ToolButton1Click()
{
    if (!askToSaveChanges())
        return;
    const QString folder = currentFile_.isEmpty() ? lastFolder_ : QFileInfo(currentFile_).absolutePath();
    const QString fileName = dialogs_.getOpenFileName(this, folder);
    if (!fileName.isEmpty())
        loadFile(fileName);
}

void TForm1::OpenClick()
{
    ToolButton1Click();
}

bool TForm1::openDocument(const QString& path)
{
    return askToSaveChanges() && loadFile(path);
}

// Nothing changes until the file has been read: a file that cannot be read leaves the text, its
// undo history and the counters as they were.
bool TForm1::loadFile(const QString& path)
{
    try {
        std::string bytes;
        const prelvan::FileResult read = prelvan::readBytes(path, bytes);
        if (!read.ok) {
            dialogs_.reportError(this, read.message());
            return false;
        }
        memo1->setProgramText(prelvan::normalizeLineBreaks(bytes), false);
    } catch (const std::bad_alloc&) {
        // The editor may hold part of the text by now: better none than a piece of it.
        memo1->clearText();
        setCurrentFile(QString());
        dialogs_.reportError(this, QString::fromUtf8(prelvan::kOutOfMemoryMessage));
        return false;
    }
    Indikator->setValue(0);
    setStatusPanelText(1, QString());
    memo1->setModified(false);
    setCurrentFile(path);
    rememberRecentFile(currentFile_);
    Panel2->setText(QStringLiteral("0"));
    Panel1->setText(QString::number(memo1->lineCount() - 1));
    emit documentReplaced();
    return true;
}

void TForm1::setCurrentFile(const QString& path)
{
    currentFile_ = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    if (!currentFile_.isEmpty())
        lastFolder_ = QFileInfo(currentFile_).absolutePath();
    Label1->setText(QDir::toNativeSeparators(currentFile_));
    showDocumentState();
}

void TForm1::showDocumentState()
{
    QString title = title_;
    if (!currentFile_.isEmpty())
        title += QStringLiteral(" — ") + QFileInfo(currentFile_).fileName();
    setWindowTitle(title + QStringLiteral("[*]"));
    setWindowModified(hasUnsavedChanges());
}

void TForm1::ToolButton2Click()
{
    saveDocument();
}

bool TForm1::saveDocument()
{
    QString start = currentFile_.isEmpty() ? lastFolder_ : currentFile_;
    QString fileName;
    for (;;) {
        fileName = dialogs_.getSaveFileName(this, start);
        if (fileName.isEmpty())
            return false;
        if (!QFileInfo::exists(fileName))
            break;
        const QString question = QStringLiteral(" Файл %1 уже существует. \n Заменить его? ")
                                     .arg(QDir::toNativeSeparators(fileName));
        if (dialogs_.askYesNo(this, question))
            break;
        start = fileName; // back to the dialog, as a desktop save dialog does
    }
    try {
        const prelvan::Cp1251Text text = memo1->programText();
        if (text.firstUnmappable) {
            const int line = memo1->lineNumberAt(*text.firstUnmappable);
            const QString question =
                QStringLiteral(" Строка %1 содержит символы, которых нет в кодировке 1251. \n"
                               " Записать их в файл как \"?\"? ")
                    .arg(line);
            if (!dialogs_.askYesNo(this, question))
                return false;
        }
        // A device or a FIFO under the chosen name is refused, not fed and not replaced.
        const prelvan::FileResult written =
            prelvan::writeBytes(fileName, text.bytes, prelvan::SpecialTarget::Refuse);
        if (!written.ok) {
            dialogs_.reportError(this, written.message());
            return false;
        }
        // A character written as "?" is not what the editor holds: the text stays unsaved.
        if (!text.firstUnmappable)
            memo1->setModified(false);
    } catch (const std::bad_alloc&) {
        dialogs_.reportError(this, QString::fromUtf8(prelvan::kOutOfMemoryMessage));
        return false;
    }
    setCurrentFile(fileName);
    rememberRecentFile(currentFile_);
    return true;
}

void TForm1::SaveClick()
{
    ToolButton2Click();
}

// The cleared text is a new, untitled one; it counts as a change of the text it replaced.
void TForm1::ToolButton6Click()
{
    memo1->clearText();
    Panel1->setText(QStringLiteral("0"));
    Panel2->setText(QStringLiteral("0"));
    setCurrentFile(QString());
    emit documentReplaced();
    memo1->setFocus();
    Indikator->setValue(0);
}

void TForm1::conversionRunUndone(bool undone)
{
    if (undone)
        emit conversionUndone();
    else
        emit conversionApplied();
}

void TForm1::memo1KeyDown(int, Qt::KeyboardModifiers)
{
    // Counted before the key changes the text: Enter at the end of 3 lines still shows 3.
    Panel1->setText(QString::number(memo1->lineCount()));
}

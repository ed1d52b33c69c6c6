// The document commands of the main window: Open, Save, Clear, the total-lines counter, and what
// the window shows of the document (its file, whether it is saved). Reading and writing a file and
// loading a text into the editor run as long actions, off the GUI thread for large texts.
#include "app/MainWindow.h"
#include "app/ui/Cp1251.h"
#include "app/ui/Dialogs.h"
#include "app/ui/ElidedLabel.h"
#include "app/ui/LongAction.h"
#include "app/ui/MemoEditor.h"
#include "common/UserMessages.h"
#include "files/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

#include <memory>
#include <new>

bool TForm1::hasUnsavedChanges() const
{
    return memo1->hasUnsavedChanges();
}

void TForm1::askToSaveChanges(std::function<void()> goOn)
{
    if (!hasUnsavedChanges()) {
        goOn();
        return;
    }
    switch (dialogs_.askYesNoCancel(
        this, QStringLiteral(" Содержимое редактора изменилось \n\r Хотите сохранить данные?"))) {
    case prelvan::Dialogs::Answer::Yes:
        saveDocument(std::move(goOn));
        return;
    case prelvan::Dialogs::Answer::No:
        goOn();
        return;
    case prelvan::Dialogs::Answer::Cancel:
        return;
    }
}

void TForm1::ToolButton1Click()
{
    if (longAction_->isRunning())
        return;
    askToSaveChanges([this] {
        const QString folder = currentFile_.isEmpty() ? lastFolder_ : QFileInfo(currentFile_).absolutePath();
        const QString fileName = dialogs_.getOpenFileName(this, folder);
        if (!fileName.isEmpty())
            loadFile(fileName);
    });
}

void TForm1::OpenClick()
{
    ToolButton1Click();
}

void TForm1::openDocument(const QString& path)
{
    if (longAction_->isRunning())
        return;
    askToSaveChanges([this, path] { loadFile(path); });
}

// Nothing changes until the file has been read and loaded: a file that cannot be read leaves the
// text, its undo history and the counters as they were.
void TForm1::loadFile(const QString& path)
{
    struct Opened {
        prelvan::PreparedDocument document;
        QString error;
    };
    auto opened = std::make_shared<Opened>();
    opened->document = prelvan::PreparedDocument(*memo1);
    auto work = [path, opened](prelvan::ActionProgress& progress) {
        try {
            std::string bytes;
            const prelvan::FileResult read = prelvan::readBytes(path, bytes);
            if (!read.ok) {
                opened->error = read.message();
                return;
            }
            const std::string text = prelvan::normalizeLineBreaks(bytes);
            bytes = std::string();
            opened->document.appendCp1251(text, [&](int percent) { progress.setPercent(percent); });
        } catch (const std::bad_alloc&) {
            opened->error = QString::fromUtf8(prelvan::kOutOfMemoryMessage);
        }
    };
    auto done = [this, path, opened] {
        if (!opened->error.isEmpty()) {
            dialogs_.reportError(this, opened->error);
            return;
        }
        Indikator->setValue(0);
        setStatusPanelText(1, QString());
        memo1->showDocument(std::move(opened->document), false);
        memo1->markSaved();
        setCurrentFile(path);
        rememberRecentFile(currentFile_);
        Panel2->setText(QStringLiteral("0"));
        Panel1->setText(QString::number(memo1->lineCount() - 1));
        convertedShown_ = false;
        emit documentReplaced();
    };
    longAction_->start(std::size_t(QFileInfo(path).size()), QStringLiteral("Загрузка…"), work, done);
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

void TForm1::saveDocument(std::function<void()> whenSaved)
{
    if (longAction_->isRunning())
        return;
    QString start = currentFile_.isEmpty() ? lastFolder_ : currentFile_;
    QString fileName;
    for (;;) {
        fileName = dialogs_.getSaveFileName(this, start);
        if (fileName.isEmpty())
            return;
        if (!QFileInfo::exists(fileName))
            break;
        const QString question = QStringLiteral(" Файл %1 уже существует. \n Заменить его? ")
                                     .arg(QDir::toNativeSeparators(fileName));
        if (dialogs_.askYesNo(this, question))
            break;
        start = fileName; // back to the dialog, as a desktop save dialog does
    }
    // Read in place: the editor is read-only while the action runs.
    const std::string_view utf8 = memo1->utf8Text();
    auto text = std::make_shared<prelvan::Cp1251Text>();
    auto failure = std::make_shared<QString>();
    auto work = [utf8, text, failure](prelvan::ActionProgress&) {
        try {
            *text = prelvan::utf8ToCp1251(utf8);
        } catch (const std::bad_alloc&) {
            *failure = QString::fromUtf8(prelvan::kOutOfMemoryMessage);
        }
    };
    auto done = [this, fileName, text, failure, whenSaved = std::move(whenSaved)]() mutable {
        if (!failure->isEmpty()) {
            dialogs_.reportError(this, *failure);
            return;
        }
        if (text->firstUnmappable) {
            const int line = memo1->lineNumberAt(*text->firstUnmappable);
            const QString question =
                QStringLiteral(" Строка %1 содержит символы, которых нет в кодировке 1251. \n"
                               " Записать их в файл как \"?\"? ")
                    .arg(line);
            if (!dialogs_.askYesNo(this, question))
                return;
        }
        // The writing is a second action: the first one ends with this.
        QMetaObject::invokeMethod(
            this,
            [this, fileName, text, whenSaved = std::move(whenSaved)]() mutable {
                writeDocument(fileName, text, std::move(whenSaved));
            },
            longAction_->isRunning() ? Qt::QueuedConnection : Qt::DirectConnection);
    };
    longAction_->start(utf8.size(), QStringLiteral("Запись…"), work, done);
}

void TForm1::writeDocument(const QString& fileName, std::shared_ptr<prelvan::Cp1251Text> text,
                           std::function<void()> whenSaved)
{
    auto failure = std::make_shared<QString>(); // empty when the file is written
    auto work = [fileName, text, failure](prelvan::ActionProgress&) {
        try {
            // A device or a FIFO under the chosen name is refused, not fed and not replaced.
            const prelvan::FileResult written =
                prelvan::writeBytes(fileName, text->bytes, prelvan::SpecialTarget::Refuse);
            if (!written.ok)
                *failure = written.message();
        } catch (const std::bad_alloc&) {
            *failure = QString::fromUtf8(prelvan::kOutOfMemoryMessage);
        }
    };
    auto done = [this, fileName, text, failure, whenSaved = std::move(whenSaved)] {
        if (!failure->isEmpty()) {
            dialogs_.reportError(this, *failure);
            return;
        }
        // A character written as "?" is not what the editor holds: the text stays unsaved.
        if (!text->firstUnmappable)
            memo1->markSaved();
        setCurrentFile(fileName);
        rememberRecentFile(currentFile_);
        if (whenSaved)
            whenSaved();
    };
    longAction_->start(text->bytes.size(), QStringLiteral("Запись…"), work, done);
}

void TForm1::SaveClick()
{
    ToolButton2Click();
}

// The cleared text is a new, untitled one; it counts as a change of the text it replaced.
void TForm1::ToolButton6Click()
{
    if (longAction_->isRunning())
        return;
    memo1->clearText(convertedShown_ ? kClearOfConvertedMarker : 0);
    convertedShown_ = false;
    Panel1->setText(QStringLiteral("0"));
    Panel2->setText(QStringLiteral("0"));
    setCurrentFile(QString());
    emit documentReplaced();
    memo1->setFocus();
    Indikator->setValue(0);
}

void TForm1::setConvertedShown(bool converted)
{
    convertedShown_ = converted;
    if (converted)
        emit conversionApplied();
    else
        emit conversionUndone();
}

void TForm1::memo1KeyDown(int, Qt::KeyboardModifiers)
{
    // Counted before the key changes the text: Enter at the end of 3 lines still shows 3.
    Panel1->setText(QString::number(memo1->lineCount()));
}

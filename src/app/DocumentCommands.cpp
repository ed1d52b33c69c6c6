/*
 * Moves documents between files and the editor and keeps the window title, file label, counters
 * and recent files menu in step with them. Commands that would drop unsaved work pass their
 * continuation to askToSaveChanges(), which runs it at once or hands it to save(). Loading and
 * saving are long actions in two parts: `work` prepares a result in a shared object, and `done`
 * applies it to the editor and the window. A save takes two such actions, one to convert the text
 * and one to write it, and the second is chained to the first with then().
 */
#include "app/DocumentCommands.h"

#include "app/UndoSteps.h"
#include "files/TextFile.h"
#include "widgets/Cp1251.h"
#include "widgets/Dialogs.h"
#include "widgets/ElidedLabel.h"
#include "widgets/FileNames.h"
#include "widgets/LongAction.h"
#include "widgets/MemoEditor.h"
#include "widgets/RecentFiles.h"
#include "widgets/SettingsStore.h"
#include "widgets/WindowTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>

namespace prelvan {

using prelvan::messageText;

DocumentCommands::DocumentCommands(DocumentView view, prelvan::Dialogs& dialogs,
                                   prelvan::LongAction& longAction, UndoSteps& undoSteps, QString title,
                                   QString settingsFile, QObject* parent)
    : QObject(parent), view_(view), dialogs_(dialogs), longAction_(longAction), undoSteps_(undoSteps),
      title_(std::move(title)), settingsFile_(std::move(settingsFile))
{
    connect(&view_.memo, &MemoEditor::unsavedChanged, this, &DocumentCommands::showDocumentState);
    rebuildRecentFilesMenu();
}

bool DocumentCommands::hasUnsavedChanges() const
{
    return view_.memo.hasUnsavedChanges();
}

// goOn runs at most once. It is dropped on Cancel, and also after Yes if the save dialog is left,
// a character loss is declined or the writing fails, so the caller's next step never follows a
// save that did not happen.
void DocumentCommands::askToSaveChanges(std::function<void()> goOn)
{
    if (!hasUnsavedChanges()) {
        goOn();
        return;
    }
    switch (dialogs_.askYesNoCancel(&view_.window, messageText(prelvan::kUnsavedChangesQuestion))) {
    case prelvan::Dialogs::Answer::Yes:
        save(std::move(goOn));
        return;
    case prelvan::Dialogs::Answer::No:
        goOn();
        return;
    case prelvan::Dialogs::Answer::Cancel:
        return;
    }
}

void DocumentCommands::open()
{
    if (longAction_.isRunning())
        return;
    askToSaveChanges([this] {
        // This runs after the question, and possibly after a save, so the dialog starts in the
        // folder the text has just been saved to.
        const QString folder = currentFile_.isEmpty() ? lastFolder_ : QFileInfo(currentFile_).absolutePath();
        const QString fileName = dialogs_.getOpenFileName(&view_.window, folder);
        if (!fileName.isEmpty())
            loadFile(fileName);
    });
}

void DocumentCommands::openDocument(const QString& path)
{
    if (longAction_.isRunning())
        return;
    askToSaveChanges([this, path] { loadFile(path); });
}

void DocumentCommands::openText(const QByteArray& cp1251)
{
    if (longAction_.isRunning())
        return;
    // The bytes are captured by value because the lambda may run only after a save, when the
    // caller's reference may be gone.
    askToSaveChanges([this, cp1251] {
        // The empty path makes the document untitled. The reader below only copies bytes, so it
        // returns the empty string that stands for success.
        loadDocument(QString(), std::size_t(cp1251.size()),
                     [cp1251](std::string& bytes, const prelvan::CancelCheck&) {
                         bytes.assign(cp1251.constData(), std::size_t(cp1251.size()));
                         return QString();
                     });
    });
}

void DocumentCommands::loadFile(const QString& path)
{
    loadDocument(path, std::size_t(QFileInfo(path).size()),
                 [path](std::string& bytes, const prelvan::CancelCheck& cancelled) {
                     // The reader's contract is one string: empty for success, otherwise the
                     // message that `done` reports.
                     const prelvan::FileResult read =
                         prelvan::readBytes(prelvan::filePathFromQt(path), bytes, cancelled);
                     return read.ok ? QString() : prelvan::fileMessage(read);
                 });
}

// Nothing changes until the text has been read and loaded: a file that cannot be read leaves the
// text, its undo history and the counters as they were.
void DocumentCommands::loadDocument(const QString& path, std::size_t size, ReadBytes read)
{
    struct Opened {
        prelvan::PreparedDocument document;
        QString error;
    };
    // `work` fills this object and `done` takes the document out of it, so both lambdas hold the
    // same shared pointer. The prepared document is made from the editor here, before the action
    // starts.
    auto opened = std::make_shared<Opened>();
    opened->document = prelvan::PreparedDocument(view_.memo);
    auto work = [read = std::move(read), opened](std::string_view, prelvan::ActionProgress& progress) {
        // The editor's text is not read here, and nothing changes before `done`.
        progress.setDroppable();
        std::string bytes;
        opened->error = read(bytes, progress.cancelled());
        if (!opened->error.isEmpty())
            return;
        const std::string text = prelvan::normalizeLineBreaks(bytes, progress.cancelled());
        // Assigning a new string frees the raw bytes, where clear() could keep their memory. A
        // large file is then not held both raw and normalized while the document is built.
        bytes = std::string();
        opened->document.appendCp1251(
            text, [&](int percent) { progress.setPercent(percent); }, progress.cancelled());
    };
    auto done = [this, path, opened] {
        if (!opened->error.isEmpty()) {
            dialogs_.reportError(&view_.window, opened->error);
            return;
        }
        view_.bar.setValue(0);
        view_.progressText.clear();
        view_.memo.showDocument(std::move(opened->document), false);
        // An untitled text from elsewhere is unsaved work from the start.
        if (!path.isEmpty())
            view_.memo.markSaved();
        // Sets currentFile_ to the absolute path, which the recent files entry below uses. It also
        // redraws the title, so it comes after markSaved().
        setCurrentFile(path);
        if (!path.isEmpty())
            rememberRecentFile(currentFile_);
        view_.processedLines.setText(QStringLiteral("0"));
        view_.totalLines.setText(QString::number(view_.memo.lineCount() - 1));
        emit documentReplaced();
    };
    longAction_.start({.context = this,
                       .size = size,
                       .phase = messageText(prelvan::kLoadingPhase),
                       .work = work,
                       .done = done});
}

void DocumentCommands::setCurrentFile(const QString& path)
{
    // An empty path makes the text untitled but leaves lastFolder_ alone, so after a Clear the
    // dialogs still start in the folder last used. For /work/parts/a.nc the folder becomes
    // /work/parts.
    currentFile_ = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    if (!currentFile_.isEmpty())
        lastFolder_ = QFileInfo(currentFile_).absolutePath();
    view_.fileLabel.setText(QDir::toNativeSeparators(currentFile_));
    showDocumentState();
}

void DocumentCommands::showDocumentState()
{
    QString title = title_;
    if (!currentFile_.isEmpty())
        title += QStringLiteral(" — ") + QFileInfo(currentFile_).fileName();
    // Qt replaces "[*]" with its modified mark while setWindowModified() is true and removes it
    // otherwise, so the placeholder has to be in every title.
    view_.window.setWindowTitle(title + QStringLiteral("[*]"));
    view_.window.setWindowModified(hasUnsavedChanges());
}

void DocumentCommands::save(std::function<void()> whenSaved)
{
    // A save refused here also drops whenSaved.
    if (longAction_.isRunning())
        return;
    QString start = currentFile_.isEmpty() ? lastFolder_ : currentFile_;
    QString fileName;
    // Leaves the loop only with a name that does not exist yet or whose replacement was agreed to.
    // A refused replacement opens the dialog again at that name, and an empty name ends the
    // command with nothing saved.
    for (;;) {
        fileName = dialogs_.getSaveFileName(&view_.window, start);
        if (fileName.isEmpty())
            return;
        if (!QFileInfo::exists(fileName))
            break;
        const QString question =
            messageText(prelvan::replaceFileQuestion(QDir::toNativeSeparators(fileName).toStdString()));
        if (dialogs_.askYesNo(&view_.window, question))
            break;
        start = fileName; // back to the dialog, as a desktop save dialog does
    }
    // The text is converted before the target is touched, so the question about characters that do
    // not fit can still stop the save with any existing file intact.
    auto converted = std::make_shared<prelvan::Cp1251Program>();
    auto work = [converted](std::string_view utf8, prelvan::ActionProgress& progress) {
        *converted = prelvan::utf8ToCp1251Program(utf8, progress.cancelled());
    };
    auto done = [this, fileName, converted, whenSaved = std::move(whenSaved)]() mutable {
        // A line number above zero means that some character has no place in code page 1251.
        // Declining returns before the write is queued, so whenSaved does not run either.
        if (converted->unmappableLine > 0 &&
            !dialogs_.askYesNo(&view_.window,
                               messageText(prelvan::unmappableBeforeSave(converted->unmappableLine))))
            return;
        // The writing goes on as the next step of the same action.
        longAction_.then([this, fileName, converted, whenSaved = std::move(whenSaved)]() mutable {
            // Moved, not copied: nothing reads the converted text after this step. The shared
            // pointer lets the `work` and `done` of the write use the same bytes.
            auto text = std::make_shared<prelvan::Cp1251Text>(std::move(converted->text));
            writeDocument(fileName, std::move(text), std::move(whenSaved));
        });
    };
    longAction_.start(
        {.context = this, .phase = messageText(prelvan::kWritingPhase), .work = work, .done = done});
}

void DocumentCommands::writeDocument(const QString& fileName, std::shared_ptr<prelvan::Cp1251Text> text,
                                     std::function<void()> whenSaved)
{
    auto failure = std::make_shared<QString>(); // empty when the file is written
    auto work = [fileName, text, failure](std::string_view, prelvan::ActionProgress& progress) {
        // A device or a FIFO under the chosen name is refused, not fed and not replaced. Stopped,
        // the file stays as it was and the text unsaved.
        const prelvan::FileResult written =
            prelvan::writeBytes(prelvan::filePathFromQt(fileName), text->bytes,
                                prelvan::SpecialTarget::Refuse, progress.cancelled());
        if (!written.ok)
            *failure = prelvan::fileMessage(written);
    };
    auto done = [this, fileName, text, failure, whenSaved = std::move(whenSaved)] {
        if (!failure->isEmpty()) {
            dialogs_.reportError(&view_.window, *failure);
            return;
        }
        // A character written as "?" is not what the editor holds: the text stays unsaved.
        if (!text->firstUnmappable)
            view_.memo.markSaved();
        // The name and the recent files change even when characters were lost. The title then
        // names the new file and, with markSaved() skipped, still shows the text as unsaved if it
        // was so before.
        setCurrentFile(fileName);
        rememberRecentFile(currentFile_);
        // What was waiting for the save (an Open) goes on with the same action.
        if (whenSaved)
            longAction_.then(whenSaved);
    };
    longAction_.start({.context = this,
                       .size = text->bytes.size(),
                       .phase = messageText(prelvan::kWritingPhase),
                       .work = work,
                       .done = done});
}

// The cleared text is a new, untitled one; it counts as a change of the text it replaced.
void DocumentCommands::clear(std::function<void(bool undone)> alsoWhenPassed)
{
    if (longAction_.isRunning())
        return;
    // Copied before anything is cleared, since the undo step has to put these values back.
    const QString fileBefore = currentFile_;
    const QString totalBefore = view_.totalLines.text();
    const QString processedBefore = view_.processedLines.text();
    // The step is registered first because clearText() takes its number. The callback serves later
    // passes over the step: with a total of 120 before the Clear, Undo shows 120 again and Redo
    // shows 0. The first clearing is done by the lines after it, which do not call alsoWhenPassed.
    const int step = undoSteps_.add(
        [this, fileBefore, totalBefore, processedBefore, also = std::move(alsoWhenPassed)](bool undone) {
            setCurrentFile(undone ? fileBefore : QString());
            view_.totalLines.setText(undone ? totalBefore : QStringLiteral("0"));
            view_.processedLines.setText(undone ? processedBefore : QStringLiteral("0"));
            if (also)
                also(undone);
        });
    view_.memo.clearText(step);
    view_.totalLines.setText(QStringLiteral("0"));
    view_.processedLines.setText(QStringLiteral("0"));
    setCurrentFile(QString());
    emit documentReplaced();
    view_.memo.setFocus();
    view_.bar.setValue(0);
}

void DocumentCommands::rebuildRecentFilesMenu()
{
    QMenu& menu = view_.recentFiles;
    menu.clear();
    const QStringList files = prelvan::SettingsStore(settingsFile_).readRecentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString shown = QDir::toNativeSeparators(files[i]);
        // Shortened to 420 pixels before each "&" is doubled. The other way round, the doubled
        // signs would count towards the width and the cut could split a pair, leaving a stray
        // mnemonic.
        QString caption = menu.fontMetrics().elidedText(shown, Qt::ElideMiddle, 420);
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The number becomes the menu mnemonic. The caption is put in last, so a "%1" within a
        // file name is not taken for a placeholder.
        QAction* item = menu.addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(caption));
        item->setToolTip(shown);
        item->setData(files[i]);
        connect(item, &QAction::triggered, this, [this, file = files[i]] { openRecentFile(file); });
    }
    menu.setEnabled(!files.isEmpty());
}

void DocumentCommands::rememberRecentFile(const QString& path)
{
    // The list is read anew for each change and the menu is rebuilt from the settings, so the menu
    // shows what is stored, not what was meant to be.
    const prelvan::SettingsStore store(settingsFile_);
    // A failure to store the list costs only the list: the file itself is open or saved.
    store.writeRecentFiles(prelvan::withRecentFile(store.readRecentFiles(), path));
    rebuildRecentFilesMenu();
}

void DocumentCommands::forgetRecentFile(const QString& path)
{
    const prelvan::SettingsStore store(settingsFile_);
    store.writeRecentFiles(prelvan::withoutRecentFile(store.readRecentFiles(), path));
    rebuildRecentFilesMenu();
}

void DocumentCommands::openRecentFile(const QString& path)
{
    // A missing file is caught before the question about unsaved work, so the user is not asked to
    // save for an open that cannot happen. Its entry is gone from the menu by the time the message
    // shows.
    if (!QFileInfo::exists(path)) {
        forgetRecentFile(path);
        dialogs_.showMessage(&view_.window, messageText(prelvan::recentFileMissingMessage(
                                                QDir::toNativeSeparators(path).toStdString())));
        return;
    }
    openDocument(path);
}

} // namespace prelvan

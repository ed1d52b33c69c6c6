#pragma once

#include "common/Cancel.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QMenu;
class QProgressBar;
class QWidget;

namespace prelvan {

class MemoEditor;
class UndoSteps;
struct Cp1251Text;
class Dialogs;
class ElidedLabel;
class LongAction;

// What of the main window shows the document: the window lends these to its document commands.
struct DocumentView {
    QWidget& window;                 // the dialogs' parent; its title names the file, [*] unsaved work
    MemoEditor& memo;                // the text
    prelvan::ElidedLabel& fileLabel; // the file's full path
    QLabel& totalLines;
    QLabel& processedLines;
    QProgressBar& bar;
    QLabel& progressText; // the status panel of a run's progress
    QMenu& recentFiles;   // the last files opened or saved, newest first
};

// The document commands of the main window: Open, Save, Clear, the recent files, a file given at
// start-up or dropped on the window, and the rule that unsaved work is never dropped without a
// question. Reading and writing a file and loading a text into the editor run as long actions.
class DocumentCommands : public QObject {
    Q_OBJECT
public:
    // The view, the dialogs, the long action and the undo steps are borrowed; the recent files are
    // kept in settingsFile (empty: the default settings).
    DocumentCommands(DocumentView view, prelvan::Dialogs& dialogs, prelvan::LongAction& longAction,
                     UndoSteps& undoSteps, QString title, QString settingsFile, QObject* parent = nullptr);

    // The text differs from the file it was last opened from or saved to (or, untitled, from empty).
    bool hasUnsavedChanges() const;
    // The file the text was last opened from or saved to; empty for an untitled text.
    const QString& currentFile() const { return currentFile_; }
    // The folder of the last file opened or saved: where an untitled text's dialogs start.
    const QString& lastFolder() const { return lastFolder_; }

    // Open: the question about unsaved work, the open dialog, then the file.
    void open();
    // Opens a file as Open does once its dialog is answered, after the unsaved-work question: a
    // file given at start-up, dropped on the window or chosen among the recent files. Nothing
    // changes if it cannot be read.
    void openDocument(const QString& path);
    // A program from elsewhere (code page 1251) as a new, untitled document with unsaved work,
    // after the unsaved-work question.
    void openText(const QByteArray& cp1251);
    // Save; whenSaved runs once the text has been written, and a long action it starts goes on with
    // the save's.
    void save(std::function<void()> whenSaved = {});
    // Clear: a new, untitled, empty text. Its Undo brings back the file name and the counters with
    // the text, and Redo clears them again; alsoWhenPassed, if given, runs with either.
    void clear(std::function<void(bool undone)> alsoWhenPassed = {});
    // Yes saves, No goes on without saving, "Отмена" stops. goOn runs when the caller may go on:
    // at once, or once the save has written the text.
    void askToSaveChanges(std::function<void()> goOn);
    // The window's title: the program, the file, and whether the text is saved.
    void showDocumentState();

signals:
    // The editor got a new text (Open, Clear): the conversions are offered again.
    void documentReplaced();

private:
    void loadFile(const QString& path);
    // Shows as a new document the bytes `read` gives (or reports the failure it returns): the file
    // at path, or an untitled text when path is empty.
    using ReadBytes = std::function<QString(std::string& bytes, const prelvan::CancelCheck& cancelled)>;
    void loadDocument(const QString& path, std::size_t size, ReadBytes read);
    void writeDocument(const QString& fileName, std::shared_ptr<prelvan::Cp1251Text> text,
                       std::function<void()> whenSaved);
    void setCurrentFile(const QString& path);
    void rememberRecentFile(const QString& path);
    void forgetRecentFile(const QString& path);
    void rebuildRecentFilesMenu();
    void openRecentFile(const QString& path);

    DocumentView view_;
    prelvan::Dialogs& dialogs_;
    prelvan::LongAction& longAction_;
    UndoSteps& undoSteps_;
    QString title_;
    QString settingsFile_;
    QString currentFile_;
    QString lastFolder_;
};

} // namespace prelvan

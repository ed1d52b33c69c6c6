#pragma once

#include <QObject>

#include <memory>

class QPrinter;
class QRect;
class QWidget;

namespace prelvan {

class DocumentCommands;
class MemoEditor;
class ReplaceDialog;
class Dialogs;
class LongAction;
class PrinterChannel;

// The editor tools of the main window: find and replace, find next, go to line, upper case, the
// editor's font, printer set-up and printing.
class EditorTools : public QObject {
    Q_OBJECT
public:
    // Everything is borrowed; `window` is the dialogs' parent and the replace dialog's owner, and
    // `documents` names the listing a PDF printout is written to.
    EditorTools(QWidget& window, MemoEditor& memo, prelvan::Dialogs& dialogs, prelvan::LongAction& longAction,
                const DocumentCommands& documents, QObject* parent = nullptr);

    // The modeless replace dialog, made the first time it is asked for, shown over the editor.
    void showReplaceDialog();
    // A shown replace dialog that covers any of this area (global pixels) moves over the editor.
    void keepReplaceDialogOff(const QRect& area);
    // Replaces every occurrence of the dialog's search text, as one undo step.
    void replaceAll();
    // Selects the next occurrence of the dialog's search text after the selection, wrapping round.
    void find();
    // find() with a search text; the dialog itself while it has none.
    void findNext();
    // Asks for a line number and puts the caret on that line.
    void goToLine();
    void upperCase();
    void chooseFont();
    void printerSetup();
    void print();
    // The application's printer: printer set-up and the print dialog configure it, print jobs use it.
    QPrinter& printer();
    // Writes the listing (the editor's font, every line indented) into an open channel.
    void printListing(prelvan::PrinterChannel& channel);
    // Whether the replace dialog's Replace buttons work: not while a long action runs.
    void setReplaceEnabled(bool enabled);

signals:
    // What Replace All is doing, and what it did, for the status bar.
    void statusText(const QString& text);

private:
    QWidget& window_;
    MemoEditor& memo_;
    prelvan::Dialogs& dialogs_;
    prelvan::LongAction& longAction_;
    const DocumentCommands& documents_;
    ReplaceDialog* replaceDialog_ = nullptr;
    bool replacing_ = false; // a Replace All runs as a long action
    // Shared, not unique: QPrinter stays an incomplete type for the users of this header.
    std::shared_ptr<QPrinter> printer_;
};

} // namespace prelvan

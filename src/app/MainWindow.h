#pragma once

#include "conversion/Conversion.h"

#include <QMainWindow>

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QToolBar;
class QToolButton;
class QPrinter;

namespace prelvan {

class BackplotDock;
class ConversionCheck;
class UndoSteps;
class DocumentCommands;
class EditorTools;
class MemoEditor;
class ProcessingCommand;
class Dialogs;
class ElidedLabel;
class LongAction;
class PrinterChannel;
class ConversionMemory;

// TForm1, the main window: the editor with the NC program, the tool bar and menu that reach every
// command, the three clean-up options, the processing button, two line counters, a progress bar
// and a status bar. Controls sit at their design places inside the client area; FormResize keeps
// the editor filling it and the column of options, buttons and counters at the right edge.
// The window lays out its controls and routes their handlers to three role objects: the document
// commands, the processing run and the editor tools. It knows no other window: the commands that
// open one, and the changes the parameters window follows, go out as signals; the program body
// connects them. Its controls are its own; tests find them by object name.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // The dialogs and the program's conversion memory are borrowed; the recent files and the
    // backplot pane's place are kept in settingsFile (empty: the default settings);
    // chosenConversion tells a run which conversion to apply.
    TForm1(prelvan::Dialogs& dialogs, prelvan::ConversionMemory& conversionMemory, QString title,
           QString settingsFile, std::function<prelvan::ConversionKind()> chosenConversion,
           QWidget* parent = nullptr);
    ~TForm1() override;

    // Set by the first processing run that gets past its refusals; never cleared. The close
    // question asks by hasUnsavedChanges() instead.
    bool TextChanged = false;

    // The text differs from the file it was last opened from or saved to (or, untitled, from empty).
    bool hasUnsavedChanges() const;
    // The file the text was last opened from or saved to; empty for an untitled text.
    const QString& currentFile() const;
    // Opens a file as Open does once its dialog is answered, after the unsaved-changes question:
    // a file given at start-up, dropped on the window or chosen among the recent files. The file
    // is read off the GUI thread; nothing changes if it cannot be read.
    void openDocument(const QString& path);

    QString statusPanelText(int index) const;
    void setStatusPanelText(int index, const QString& text);
    // The client area: everything but the menu bar.
    QSize clientAreaSize() const;

    // The application's printer: printer set-up and the print dialog configure it, print jobs use it.
    QPrinter& printer();
    // Writes the listing (the editor's font, every line indented) into an open channel.
    void printListing(prelvan::PrinterChannel& channel);

    // The one long action on the editor text at a time (open, run, replace, upper case, save,
    // split): while it runs, the commands that would start another are disabled.
    prelvan::LongAction& longAction() { return *longAction_; }

public slots:
    void FormCreate();
    void FormResize();
    // Asks to save unsaved changes. true: the window may close now; false: it stays open, either
    // for good or until a save started here has written the text (the window then closes itself).
    bool FormCloseQuery();

    void ToolButton1Click(); // Open
    void OpenClick();
    void ToolButton2Click(); // Save
    void SaveClick();
    void ToolButton3Click(); // Print
    void PrintClick();
    void ToolButton4Click(); // parameters window
    void ParametryClick();
    void ToolButton6Click(); // Clear
    void ToolButton9Click(); // find and replace
    void ReplaceDialog1Replace();
    void ReplaceDialog1Find();
    void ToolButton5Click();  // upper case
    void ToolButton8Click();  // split window
    void ToolButton10Click(); // transfer window
    void SendToMachineClick();
    void ReceiveFromMachineClick();
    void fondClick();
    void PrinteryClick();
    void VersiaClick();
    void CancelClick();
    void VyhodClick();
    void ObrabotkaClick();
    void memo1KeyDown(int key, Qt::KeyboardModifiers shift);
    // Asks for a line number and puts the caret on that line.
    void goToLine();
    // The next occurrence of the replace dialog's search text; the dialog itself while it has none.
    void findNext();

    // The parameters window shows its choice: status panel 0 names it, the pane reads by it.
    void parametersShown(const QString& text, prelvan::ConversionKind chosen);
    // Puts a text of another window into the editor as its whole content (an undoable change).
    void showProgramText(const QByteArray& cp1251);
    // A program from another window (code page 1251) as a new, untitled document, after the
    // question about unsaved work, as Open asks it.
    void openProgramText(const QByteArray& cp1251);

signals:
    void parametersRequested(); // the parameters window, shown modally
    void splitRequested();      // the split window
    // The transfer window, to send the text to the machine or to take a program from it.
    void sendToMachineRequested();
    void receiveFromMachineRequested();
    void aboutRequested(); // the About box, shown modally
    // The editor got a new text (Open, Clear): the conversions are offered again.
    void documentReplaced();
    // A run applied a conversion: the choice goes back to none, so a text is not converted twice.
    void conversionApplied();
    // The undo of a conversion run: the text is unconverted again, the conversions are offered.
    void conversionUndone();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void createMenu();
    void createKeys();
    void createRoles(prelvan::ConversionMemory& conversionMemory,
                     std::function<prelvan::ConversionKind()> chosenConversion);
    QToolButton* addToolButton(const char* name, const QString& hint, const char* themeIcon,
                               int standardIcon);
    void setCommandsEnabled(bool enabled);
    void longActionFinished();
    void cancelLongAction();
    // Takes a drag of a file over the editor away from it: the window opens the file instead of
    // the editor inserting its name. true when the event was a file drag and has been handled.
    bool fileDragFilter(QEvent* event);

    QToolBar* ToolBar1;
    QToolButton* ToolButton1;
    QToolButton* ToolButton2;
    QToolButton* ToolButton3;
    QToolButton* ToolButton4;
    QToolButton* ToolButton6;
    QToolButton* ToolButton9;
    QToolButton* ToolButton5;
    QToolButton* ToolButton8;
    QToolButton* ToolButton10;
    prelvan::ElidedLabel* Label1; // the current file's full path, elided in the middle
    MemoEditor* memo1;
    QCheckBox* NomerKadra;
    QCheckBox* Probel;
    QCheckBox* Pustostr;
    QPushButton* Obrabotka;
    QPushButton* Cancel;
    QLabel* Label2;
    QLabel* Panel2;
    QLabel* Label3;
    QLabel* Panel1;
    QStatusBar* PanelSostoyaniya;
    QProgressBar* Indikator;
    // "Отмена" beside the bar, and Esc: shown and working only while a long action runs.
    QPushButton* actionCancel = nullptr;
    QAction* actionCancelKey = nullptr;

    QMenu* fayl;
    QAction* Vyhod;
    QAction* Save;
    QAction* Open;
    QAction* Print;
    QAction* SendToMachine;
    QAction* ReceiveFromMachine;
    QMenu* RecentFiles; // the last files opened or saved, newest first
    QMenu* Nastroyki;
    QAction* fond;
    QAction* Printery;
    QAction* Parametry;
    QMenu* Help;
    QAction* Versia;

    QMenu* editMenu; // "Правка"
    QAction* undoAction;
    QAction* redoAction;
    QAction* replaceAction;
    QAction* findNextAction;
    QAction* goToLineAction;
    QMenu* viewMenu;    // "Вид": the commands that show or hide the window's panes
    QAction* runAction; // the key of "Обработка"

    BackplotDock* backplot_ = nullptr;

    prelvan::Dialogs& dialogs_;
    QString title_;
    QString settingsFile_;
    QWidget* client_;
    QLabel* statusPanels_[3];
    prelvan::ElidedLabel* pathStatus_; // the verdict of the last conversion run's path check
    bool centred_ = false;
    prelvan::LongAction* longAction_;
    DocumentCommands* documents_ = nullptr;
    ProcessingCommand* run_ = nullptr;
    EditorTools* tools_ = nullptr;
    ConversionCheck* check_ = nullptr;
    UndoSteps* undoSteps_ = nullptr;
    bool closeAfterAction_ = false; // a close came while a long action ran
    bool closeAnswered_ = false;    // the save question on the way out is answered: close now
};

} // namespace prelvan

#pragma once

#include "app/ui/ElidedLabel.h"
#include "conversion/Conversion.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>

class MemoEditor;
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
class ReplaceDialog;
namespace prelvan {
struct Cp1251Text;
class Dialogs;
class LongAction;
class PrinterChannel;
class ConversionMemory;
} // namespace prelvan

// TForm1, the main window: the editor with the NC program, the tool bar and menu that reach every
// command, the three clean-up options, the processing button, two line counters, a progress bar
// and a status bar. Controls sit at their design places inside the client area; FormResize keeps
// the editor filling it and the column of options, buttons and counters at the right edge.
// It knows no other window: the commands that open one, and the changes the parameters window
// follows, go out as signals; the program body connects them.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // The dialogs and the program's conversion memory are borrowed; the recent files are kept in
    // settingsFile (empty: the default settings); chosenConversion tells a run which conversion to
    // apply.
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
    const QString& currentFile() const { return currentFile_; }
    // Opens a file as Open does once its dialog is answered, after the unsaved-changes question:
    // a file given at start-up, dropped on the window or chosen among the recent files. The file
    // is read off the GUI thread; nothing changes if it cannot be read.
    void openDocument(const QString& path);

    QString statusPanelText(int index) const;
    void setStatusPanelText(int index, const QString& text);
    // The client area: everything but the menu bar.
    QWidget* clientArea() const { return client_; }

    QToolBar* ToolBar1;
    QToolButton* ToolButton1;
    QToolButton* ToolButton2;
    QToolButton* ToolButton3;
    QToolButton* ToolButton4;
    QToolButton* ToolButton6;
    QToolButton* ToolButton9;
    QToolButton* ToolButton5;
    QToolButton* ToolButton8;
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

    QMenu* fayl;
    QAction* Vyhod;
    QAction* Save;
    QAction* Open;
    QAction* Print;
    QMenu* RecentFiles; // the last files opened or saved, newest first
    QMenu* Nastroyki;
    QAction* fond;
    QAction* Printery;
    QAction* Parametry;
    QMenu* Help;
    QAction* Versia;

    // Keyboard access beyond the menus above: the "Правка" menu and the key of "Обработка".
    QMenu* editMenu;
    QAction* undoAction;
    QAction* redoAction;
    QAction* replaceAction;
    QAction* findNextAction;
    QAction* goToLineAction;
    QAction* runAction;

    ReplaceDialog* ReplaceDialog1 = nullptr;

    // The "Вид" menu, made with its first command.
    QMenu* viewMenu = nullptr;
    void addViewCommand(QAction* command);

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
    void ToolButton5Click(); // upper case
    void ToolButton8Click(); // split window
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

signals:
    void parametersRequested(); // the parameters window, shown modally
    void splitRequested();      // the split window
    void aboutRequested();      // the About box, shown modally
    // The editor got a new text (Open, Clear): the conversions are offered again.
    void documentReplaced();
    // A run applied a conversion: the choice goes back to none, so a text is not converted twice.
    void conversionApplied();
    // The undo of a conversion run: the text is unconverted again, the conversions are offered.
    void conversionUndone();
    // The editor now shows the run's conversion of sourceCp1251, the text the run started from.
    void conversionShown(std::shared_ptr<const std::string> sourceCp1251, prelvan::ConversionKind kind);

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
    QToolButton* addToolButton(const char* name, const QString& hint, const char* themeIcon,
                               int standardIcon);
    void setCommandsEnabled(bool enabled);
    void longActionFinished();

    // Yes saves, No goes on without saving, "Отмена" stops. goOn runs when the caller may go on:
    // at once, or once the save has written the text (a large text is written off the GUI thread).
    void askToSaveChanges(std::function<void()> goOn);
    // The Save command; whenSaved runs once the text has been written.
    void saveDocument(std::function<void()> whenSaved = {});
    void writeDocument(const QString& fileName, std::shared_ptr<prelvan::Cp1251Text> text,
                       std::function<void()> whenSaved);
    void loadFile(const QString& path);
    void setCurrentFile(const QString& path);
    void showDocumentState();
    void rememberRecentFile(const QString& path);
    void forgetRecentFile(const QString& path);
    void rebuildRecentFilesMenu();
    void openRecentFile(const QString& path);
    // Takes a drag of a file over the editor away from it: the window opens the file instead of
    // the editor inserting its name. true when the event was a file drag and has been handled.
    bool fileDragFilter(QEvent* event);
    // The text shown is (or is no longer) a conversion run's: the conversions are withheld (offered).
    void setConvertedShown(bool converted);

    // Rides in the undo step of a conversion run: undoing it makes the text unconverted again.
    static constexpr int kConversionRunMarker = 1;
    // Rides in the undo step of a Clear of converted text: undoing the Clear brings that text back,
    // and with it the withholding of the conversions, so that it is not converted twice.
    static constexpr int kClearOfConvertedMarker = 2;
    bool convertedShown_ = false; // the text shown is a conversion run's (the conversions are withheld)

    prelvan::Dialogs& dialogs_;
    prelvan::ConversionMemory& conversionMemory_;
    QString title_;
    QString settingsFile_;
    std::function<prelvan::ConversionKind()> chosenConversion_;
    QWidget* client_;
    QLabel* statusPanels_[3];
    bool centred_ = false;
    prelvan::LongAction* longAction_;
    bool closeAfterAction_ = false; // a close came while a long action ran
    bool closeAnswered_ = false;    // the save question on the way out is answered: close now
    QString currentFile_;
    QString lastFolder_; // of the last file opened or saved: where an untitled text's dialogs start
    // Shared, not unique: QPrinter stays an incomplete type for the rest of the window's code.
    std::shared_ptr<QPrinter> printer_;
};

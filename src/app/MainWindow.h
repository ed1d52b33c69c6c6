#pragma once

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
class Dialogs;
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
    // The dialogs and the program's conversion memory are borrowed; chosenConversion tells a run
    // which conversion to apply.
    TForm1(prelvan::Dialogs& dialogs, prelvan::ConversionMemory& conversionMemory, QString title,
           std::function<prelvan::ConversionKind()> chosenConversion, QWidget* parent = nullptr);
    ~TForm1() override;

    // Set by the first processing run that gets past its refusals; never cleared.
    bool TextChanged = false;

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
    QLabel* Label1;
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

public slots:
    void FormCreate();
    void FormResize();
    // Asks to save after a processing run; the close is never refused.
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
    // The editor now shows the run's conversion of sourceCp1251, the text the run started from.
    void conversionShown(std::shared_ptr<const std::string> sourceCp1251, prelvan::ConversionKind kind);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void createMenu();
    void createKeys();
    QToolButton* addToolButton(const char* name, const QString& hint, const char* themeIcon,
                               int standardIcon);

    prelvan::Dialogs& dialogs_;
    prelvan::ConversionMemory& conversionMemory_;
    QString title_;
    std::function<prelvan::ConversionKind()> chosenConversion_;
    QWidget* client_;
    QLabel* statusPanels_[3];
    bool centred_ = false;
    // Shared, not unique: QPrinter stays an incomplete type for the rest of the window's code.
    std::shared_ptr<QPrinter> printer_;
};

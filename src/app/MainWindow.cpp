/*
 * Builds the main window and turns its events into calls on role objects that share one editor
 * widget, memo1. The constructor runs in a fixed order: controls, menu, long action, roles, start
 * state, then the backplot dock, each step using pointers the earlier ones set. Afterwards control
 * flows two ways: slots pass clicks to the roles or emit a signal for another window, and the
 * roles' signals come back as status texts, a path check or a forwarded signal. The long action's
 * running state switches the commands and the cancel controls. A close that meets a running action
 * or a slow save is refused, remembered and repeated later.
 */
#include "app/MainWindow.h"

#include "app/DocumentCommands.h"
#include "app/EditorTools.h"
#include "app/ProcessingCommand.h"
#include "app/UndoSteps.h"
#include "toolpath/ui/BackplotDock.h"
#include "toolpath/ui/BackplotPane.h"
#include "toolpath/ui/ConversionCheck.h"
#include "widgets/ActionProgressDisplay.h"
#include "widgets/DesignFont.h"
#include "widgets/Dialogs.h"
#include "widgets/ElidedLabel.h"
#include "widgets/LongAction.h"
#include "widgets/MemoEditor.h"
#include "widgets/WindowTexts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <utility>

namespace prelvan {

namespace {

// Size of the client area that the literal coordinates below refer to. FormResize also measures
// from it: a control designed at y 441 sits 466 - 441 = 25 pixels above the bottom edge at any
// height.
constexpr int kDesignWidth = 695;
constexpr int kDesignHeight = 466;

QFont fontOf(const char* family, int pixelHeight, bool bold = false)
{
    return prelvan::designFont(QString::fromLatin1(family), pixelHeight, bold);
}

// Changes a copy of the widget's palette, so the other colours stay as they were. Both text roles
// are set because a label paints with WindowText while other widgets may use Text.
void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

// Returns the pointer with its own type, so a control can be created, named and assigned in one
// expression. Code outside the window finds controls by these names, so renaming one breaks such
// lookups.
template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The desktop theme's icon if it has one of that name, otherwise the widget style's standard
// picture, so a button has an icon on platforms without icon themes. standardPixmap must be a
// QStyle::StandardPixmap value; it travels as int through the callers' parameters.
QIcon themeIcon(const char* name, int standardPixmap)
{
    return QIcon::fromTheme(QString::fromLatin1(name),
                            QApplication::style()->standardIcon(QStyle::StandardPixmap(standardPixmap)));
}

} // namespace

// The order of the calls matters. createControls makes the editor, which createMenu connects to
// undo and redo; createMenu makes RecentFiles and viewMenu, which createRoles and the dock need;
// createRoles takes references to the controls and to the long action, so both must exist before
// it.
TForm1::TForm1(prelvan::Dialogs& dialogs, prelvan::ConversionMemory& conversionMemory, QString title,
               QString settingsFile, std::function<prelvan::ConversionKind()> chosenConversion,
               QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), title_(std::move(title)), settingsFile_(std::move(settingsFile))
{
    setAcceptDrops(true);
    setObjectName(QStringLiteral("Form1"));
    setFont(fontOf("MS Sans Serif", 11));
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client_);
    createControls();
    createMenu();
    // Installed once the controls exist: a resize of the client area leads to FormResize, which
    // moves nearly all of them through their pointers.
    client_->installEventFilter(this);
    longAction_ = new prelvan::LongAction(*memo1, this);
    // Progress texts go to status panel 2. Panel 0 names the chosen parameters, and panel 1 takes
    // messages such as the cancelled notice and the result of Replace All.
    new prelvan::ActionProgressDisplay(
        *longAction_, *Indikator, [this](const QString& text) { setStatusPanelText(2, text); }, longAction_);
    longAction_->setFailureReport([this](const QString& text) { dialogs_.reportError(this, text); });
    // Running means disabled, hence the negation: the start of an action locks the commands and
    // shows the cancel button, its end does the reverse.
    connect(longAction_, &prelvan::LongAction::runningChanged, this,
            [this](bool running) { setCommandsEnabled(!running); });
    connect(longAction_, &prelvan::LongAction::finished, this, &TForm1::longActionFinished);
    connect(longAction_, &prelvan::LongAction::actionCancelled, this,
            [this] { setStatusPanelText(1, prelvan::messageText(prelvan::kCancelledStatus)); });
    createRoles(conversionMemory, std::move(chosenConversion));
    createKeys();
    // The menu bar takes its height from the window, so it is added here to leave the client area
    // its design height of 466.
    resize(kDesignWidth, kDesignHeight + menuBar()->sizeHint().height());
    setMinimumSize(620, 450);
    // Needs documents_ from createRoles, as it asks it to show the document state.
    FormCreate();
    // A child of the window, which deletes it.
    backplot_ = new BackplotDock(*memo1, settingsFile_, *this);
    viewMenu->addAction(backplot_->toggleViewAction());
    // The lambda leaves out the signal's last argument, which Qt allows, and uses only the kind.
    // createRoles connected check_ to this signal earlier, and direct connections run in the order
    // they were made, so the check starts before the pane is told.
    connect(run_, &ProcessingCommand::conversionShown, backplot_->pane(),
            [this](const std::shared_ptr<const std::string>&, prelvan::ConversionKind kind) {
                backplot_->pane()->showConversion(kind);
            });
    // One check of a run for the status bar and the pane.
    connect(check_, &ConversionCheck::checked, backplot_->pane(), &BackplotPane::showRunCheck);
    connect(run_, &ProcessingCommand::conversionRunPassed, backplot_->pane(),
            &BackplotPane::conversionRunPassed);
    connect(documents_, &DocumentCommands::documentReplaced, backplot_->pane(),
            &BackplotPane::documentReplaced);
    // The pane may open under the replace dialog: the dialog moves over the editor.
    connect(backplot_, &BackplotDock::placed, tools_, [this] {
        tools_->keepReplaceDialogOff(QRect(backplot_->mapToGlobal(QPoint()), backplot_->size()));
    });
}

// The base class destructors, which delete the child widgets and with them the editor, run after
// this body. A QObject deleted by hand leaves its parent's child list, so it is not deleted a
// second time.
TForm1::~TForm1()
{
    // Work still running reads the editor's text: it ends before the editor goes.
    delete longAction_;
}

// Makes the roles in order of need: undoSteps_ serves both documents_ and run_, and documents_ is
// handed to tools_. The signals are connected only when all of them exist.
void TForm1::createRoles(prelvan::ConversionMemory& conversionMemory,
                         std::function<prelvan::ConversionKind()> chosenConversion)
{
    undoSteps_ = new UndoSteps(*memo1, this);
    // The view is filled by position, so this list must keep the order of the struct's members:
    // swapping Panel1 and Panel2, both labels, would still compile.
    documents_ = new DocumentCommands(
        DocumentView{*this, *memo1, *Label1, *Panel1, *Panel2, *Indikator, *statusPanels_[1], *RecentFiles},
        dialogs_, *longAction_, *undoSteps_, title_, settingsFile_, this);
    run_ = new ProcessingCommand(RunView{*this, *memo1, *NomerKadra, *Probel, *Pustostr, *Panel1, *Panel2,
                                         *Indikator, *statusPanels_[1]},
                                 dialogs_, *longAction_, conversionMemory, *undoSteps_,
                                 std::move(chosenConversion), this);
    tools_ = new EditorTools(*this, *memo1, dialogs_, *longAction_, *documents_, this);
    check_ = named(new ConversionCheck(*this, *memo1, *pathStatus_, dialogs_, *longAction_, this),
                   "conversionCheck");

    // Connected before the window's own signal, so run_ has dealt with the new text by the time
    // listeners outside the window hear of it.
    connect(documents_, &DocumentCommands::documentReplaced, run_, &ProcessingCommand::documentReplaced);
    connect(documents_, &DocumentCommands::documentReplaced, this, &TForm1::documentReplaced);
    connect(run_, &ProcessingCommand::runStarted, this, [this] { TextChanged = true; });
    // The texts arrive as shared pointers to constant strings and are moved on, which hands over a
    // share without copying a program. Mind the order: the signal gives source, kind, converted,
    // while start() takes source, converted, kind.
    connect(run_, &ProcessingCommand::conversionShown, check_,
            [this](std::shared_ptr<const std::string> source, prelvan::ConversionKind kind,
                   std::shared_ptr<const std::string> converted) {
                check_->start(std::move(source), std::move(converted), kind);
            });
    connect(run_, &ProcessingCommand::conversionApplied, this, &TForm1::conversionApplied);
    connect(run_, &ProcessingCommand::conversionUndone, this, &TForm1::conversionUndone);
    connect(tools_, &EditorTools::statusText, this,
            [this](const QString& text) { setStatusPanelText(1, text); });
}

// Buttons stand in the bar in the order of the calls, not of their numbers. The caller connects
// the click; this only makes the button and puts it in the bar.
QToolButton* TForm1::addToolButton(const char* name, const QString& hint, const char* icon, int standardIcon)
{
    auto* button = named(new QToolButton(ToolBar1), name);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setIcon(themeIcon(icon, standardIcon));
    button->setFixedSize(32, 30);
    ToolBar1->addWidget(button);
    return button;
}

// No layout manager is used: every position is set by hand in client_ coordinates. Horizontal
// places and the editor's size are provisional, since FormResize sets them anew when the client
// area gets its size.
void TForm1::createControls()
{
    ToolBar1 = named(new QToolBar(client_), "ToolBar1");
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setContentsMargins(0, 0, 0, 0);
    ToolBar1->setGeometry(0, 0, kDesignWidth, 30);
    ToolButton1 =
        addToolButton("ToolButton1", QStringLiteral("Открыть"), "document-open", QStyle::SP_DialogOpenButton);
    ToolButton2 = addToolButton("ToolButton2", QStringLiteral("Сохранить"), "document-save",
                                QStyle::SP_DialogSaveButton);
    ToolButton3 =
        addToolButton("ToolButton3", QStringLiteral("Печать"), "document-print", QStyle::SP_FileIcon);
    ToolButton4 = addToolButton("ToolButton4", QStringLiteral("Параметры"), "preferences-system",
                                QStyle::SP_FileDialogDetailedView);
    ToolButton6 = addToolButton("ToolButton6", QStringLiteral("Очистить поле"), "edit-clear",
                                QStyle::SP_DialogResetButton);
    ToolButton9 = addToolButton("ToolButton9", QStringLiteral("Найти и заменить"), "edit-find-replace",
                                QStyle::SP_FileDialogContentsView);
    ToolButton5 = addToolButton("ToolButton5", QStringLiteral("Привести к верхнему регистру"),
                                "format-text-uppercase", QStyle::SP_ArrowUp);
    ToolButton8 = addToolButton("ToolButton8", QStringLiteral("Разделить файл"), "edit-cut",
                                QStyle::SP_FileDialogListView);
    ToolButton10 = addToolButton("ToolButton10", QStringLiteral("Передача на станок"),
                                 "network-transmit-receive", QStyle::SP_DriveNetIcon);
    connect(ToolButton1, &QToolButton::clicked, this, &TForm1::ToolButton1Click);
    connect(ToolButton2, &QToolButton::clicked, this, &TForm1::ToolButton2Click);
    connect(ToolButton3, &QToolButton::clicked, this, &TForm1::ToolButton3Click);
    connect(ToolButton4, &QToolButton::clicked, this, &TForm1::ToolButton4Click);
    connect(ToolButton6, &QToolButton::clicked, this, &TForm1::ToolButton6Click);
    connect(ToolButton9, &QToolButton::clicked, this, &TForm1::ToolButton9Click);
    connect(ToolButton5, &QToolButton::clicked, this, &TForm1::ToolButton5Click);
    connect(ToolButton8, &QToolButton::clicked, this, &TForm1::ToolButton8Click);
    connect(ToolButton10, &QToolButton::clicked, this, &TForm1::ToolButton10Click);

    Label1 = named(new prelvan::ElidedLabel(client_), "Label1");
    Label1->setFont(fontOf("Times New Roman", 16, true));
    setTextColour(Label1, Qt::blue);
    Label1->setGeometry(8, 32, kDesignWidth - 16, 24);

    memo1 = named(new MemoEditor(client_), "memo1");
    memo1->setFont(fontOf("MS Sans Serif", 13));
    memo1->setGeometry(-1, 80, 450, 185);
    connect(memo1, &MemoEditor::keyDown, this, &TForm1::memo1KeyDown);
    // Two filters for two purposes: file drags are watched for on the viewport, the Esc key on the
    // editor itself.
    memo1->viewport()->installEventFilter(this);
    memo1->installEventFilter(this);

    // The three options start checked. Left edge and width are corrected below and in FormResize;
    // top and height stay.
    auto checkBox = [this](const char* name, const QString& caption, int top) {
        auto* box = named(new QCheckBox(caption, client_), name);
        box->setGeometry(560, top, 97, 17);
        box->setChecked(true);
        return box;
    };
    NomerKadra = checkBox("NomerKadra", QStringLiteral("Номера кадров"), 56);
    Probel = checkBox("Probel", QStringLiteral("Пробелы"), 96);
    Pustostr = checkBox("Pustostr", QStringLiteral("Пустые строки"), 136);
    // The design width cuts the longest caption in the fonts that stand in for the design font:
    // the column is as wide as that caption needs.
    int boxWidth = 97;
    // The widest hint wins, but never less than 97: hints of 90, 120 and 112 make all three boxes
    // 120 wide. Equal widths matter because FormResize lines up the right edges, which then lines
    // up the check marks too.
    for (QCheckBox* box : {NomerKadra, Probel, Pustostr})
        boxWidth = std::max(boxWidth, box->sizeHint().width());
    for (QCheckBox* box : {NomerKadra, Probel, Pustostr})
        box->resize(boxWidth, box->height());

    Obrabotka = named(new QPushButton(QStringLiteral("Обработка"), client_), "Obrabotka");
    Obrabotka->setGeometry(560, 160, 75, 25);
    connect(Obrabotka, &QPushButton::clicked, this, &TForm1::ObrabotkaClick);
    Cancel = named(new QPushButton(QStringLiteral("Закрыть"), client_), "Cancel");
    Cancel->setGeometry(560, 192, 75, 25);
    connect(Cancel, &QPushButton::clicked, this, &TForm1::CancelClick);

    auto counterLabel = [this](const char* name, const QString& caption, QRect place, const QColor& colour) {
        auto* label = named(new QLabel(caption, client_), name);
        label->setFont(fontOf("MS Sans Serif", 16, true));
        setTextColour(label, colour);
        label->setGeometry(place);
        return label;
    };
    // A counter is a centred label that starts at "0"; its caption is a separate label made by
    // counterLabel.
    auto counter = [this](const char* name, QRect place, bool bold, const QColor& colour) {
        auto* panel = named(new QLabel(QStringLiteral("0"), client_), name);
        panel->setFont(fontOf("MS Sans Serif", 19, bold));
        setTextColour(panel, colour);
        panel->setAlignment(Qt::AlignCenter);
        panel->setGeometry(place);
        return panel;
    };
    const QColor green(0, 128, 0);
    Label2 = counterLabel("Label2", QStringLiteral("Обработано"), QRect(531, 240, 104, 20), Qt::red);
    Panel2 = counter("Panel2", QRect(504, 264, 97, 25), false, Qt::red);
    Label3 = counterLabel("Label3", QStringLiteral("Всего строк"), QRect(536, 296, 103, 20), green);
    Panel1 = counter("Panel1", QRect(512, 320, 97, 25), true, green);

    PanelSostoyaniya = named(new QStatusBar(client_), "PanelSostoyaniya");
    PanelSostoyaniya->setSizeGripEnabled(false);
    PanelSostoyaniya->setGeometry(0, kDesignHeight - 35, kDesignWidth, 35);
    // Widths by panel index, as statusPanelText and setStatusPanelText count them.
    const int widths[3] = {170, 100, 100};
    for (int i = 0; i < 3; ++i) {
        statusPanels_[i] = new QLabel(PanelSostoyaniya);
        statusPanels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        statusPanels_[i]->setFixedWidth(widths[i]);
        statusPanels_[i]->setFrameShape(QFrame::Panel);
        statusPanels_[i]->setFrameShadow(QFrame::Sunken);
        PanelSostoyaniya->addWidget(statusPanels_[i]);
    }

    // The bar counts in per cent. It is a sibling of the status bar, not a child, so raise() is
    // what guarantees that it shows on top.
    Indikator = named(new QProgressBar(client_), "Indikator");
    Indikator->setRange(0, 100);
    Indikator->setValue(0);
    Indikator->setTextVisible(false);
    Indikator->setGeometry(280, 441, 225, 17);
    Indikator->raise();

    actionCancel = named(new QPushButton(QStringLiteral("Отмена"), client_), "actionCancel");
    // Starts 4 pixels right of the progress bar, which covers x 280 to 504. It stays hidden until
    // setCommandsEnabled(false).
    actionCancel->setGeometry(509, 438, 75, 23);
    actionCancel->setToolTip(QStringLiteral("Esc"));
    actionCancel->setFocusPolicy(Qt::NoFocus); // the editor keeps the focus it had
    actionCancel->hide();
    connect(actionCancel, &QPushButton::clicked, this, &TForm1::cancelLongAction);
    actionCancelKey = new QAction(QStringLiteral("Отмена"), this);
    actionCancelKey->setObjectName(QStringLiteral("actionCancelKey"));
    actionCancelKey->setShortcut(QKeySequence(Qt::Key_Escape));
    // Only in this window: Esc in the replace dialog is its own "Отмена".
    actionCancelKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Disabled while nothing runs, so Esc keeps its usual meaning in the editor;
    // setCommandsEnabled turns it on. eventFilter reads this same state.
    actionCancelKey->setEnabled(false);
    // No menu holds this action, and a shortcut works only for an action that belongs to some
    // widget.
    addAction(actionCancelKey);
    connect(actionCancelKey, &QAction::triggered, this, &TForm1::cancelLongAction);
    // In the status bar beside the progress bar and its "Отмена", which cover the panels to
    // their left.
    pathStatus_ = named(new prelvan::ElidedLabel(client_), "PathStatus");
    // It gets no geometry here: FormResize places it after the bar or the cancel button, whichever
    // ends the row.
    pathStatus_->raise();
}

void TForm1::createMenu()
{
    // Adds one item. A null handler leaves it unconnected, for a command whose target is not this
    // window; a null icon leaves it without a picture. The "&" in a caption marks the letter that
    // works with Alt.
    auto action = [this](QMenu* menu, const char* name, const QString& caption, void (TForm1::*handler)(),
                         const char* icon = nullptr, int standardIcon = 0) {
        QAction* item = menu->addAction(caption);
        item->setObjectName(QString::fromLatin1(name));
        if (icon)
            item->setIcon(themeIcon(icon, standardIcon));
        if (handler)
            connect(item, &QAction::triggered, this, handler);
        return item;
    };
    fayl = menuBar()->addMenu(QStringLiteral("&Файл"));
    fayl->setObjectName(QStringLiteral("fayl"));
    Vyhod = action(fayl, "Vyhod", QStringLiteral("&Выход"), &TForm1::VyhodClick, "application-exit",
                   QStyle::SP_DialogCloseButton);
    Save = action(fayl, "Save", QStringLiteral("&Сохранить"), &TForm1::SaveClick, "document-save",
                  QStyle::SP_DialogSaveButton);
    Open = action(fayl, "Open", QStringLiteral("&Открыть"), &TForm1::OpenClick, "document-open",
                  QStyle::SP_DialogOpenButton);
    Print = action(fayl, "Print", QStringLiteral("&Печать"), &TForm1::PrintClick, "document-print",
                   QStyle::SP_FileIcon);
    fayl->addSeparator();
    SendToMachine = action(fayl, "SendToMachine", QStringLiteral("Пере&дать на станок…"),
                           &TForm1::SendToMachineClick, "network-transmit", QStyle::SP_ArrowRight);
    ReceiveFromMachine = action(fayl, "ReceiveFromMachine", QStringLiteral("Прин&ять со станка…"),
                                &TForm1::ReceiveFromMachineClick, "network-receive", QStyle::SP_ArrowLeft);
    fayl->addSeparator();
    RecentFiles = fayl->addMenu(QStringLiteral("Последн&ие файлы"));
    RecentFiles->setObjectName(QStringLiteral("RecentFiles"));
    // The submenu and the action that opens it are two objects; both carry the name, so a search
    // by either type finds its own.
    RecentFiles->menuAction()->setObjectName(QStringLiteral("RecentFiles"));
    // A QMenu shows no tooltips for its items unless told to.
    RecentFiles->setToolTipsVisible(true);
    editMenu = menuBar()->addMenu(QStringLiteral("&Правка"));
    editMenu->setObjectName(QStringLiteral("editMenu"));
    // Undo and redo pass no handler because they go straight to the editor's slots, connected
    // below.
    undoAction = action(editMenu, "undoAction", QStringLiteral("&Отменить"), nullptr);
    redoAction = action(editMenu, "redoAction", QStringLiteral("&Повторить"), nullptr);
    editMenu->addSeparator();
    replaceAction =
        action(editMenu, "replaceAction", QStringLiteral("&Найти и заменить..."), &TForm1::ToolButton9Click);
    findNextAction = action(editMenu, "findNextAction", QStringLiteral("Найти &далее"), &TForm1::findNext);
    goToLineAction =
        action(editMenu, "goToLineAction", QStringLiteral("Перейти к &строке..."), &TForm1::goToLine);
    // In the editor the widget answers the keys of these two itself, with the same commands.
    connect(undoAction, &QAction::triggered, memo1, &MemoEditor::undo);
    connect(redoAction, &QAction::triggered, memo1, &MemoEditor::redo);
    // Filled by the panes as they are made: each gives its show/hide command.
    viewMenu = menuBar()->addMenu(QStringLiteral("&Вид"));
    viewMenu->setObjectName(QStringLiteral("viewMenu"));
    Nastroyki = menuBar()->addMenu(QStringLiteral("&Настройки"));
    Nastroyki->setObjectName(QStringLiteral("Nastroyki"));
    fond = action(Nastroyki, "fond", QStringLiteral("&Шрифт"), &TForm1::fondClick);
    Printery = action(Nastroyki, "Printery", QStringLiteral("&Принтер"), &TForm1::PrinteryClick);
    Parametry = action(Nastroyki, "Parametry", QStringLiteral("П&араметры"), &TForm1::ParametryClick,
                       "preferences-system", QStyle::SP_FileDialogDetailedView);
    Help = menuBar()->addMenu(QStringLiteral("&Справка"));
    Help->setObjectName(QStringLiteral("Help"));
    Versia = action(Help, "Versia", QStringLiteral("&Версия"), &TForm1::VersiaClick);
}

// The state of a window without a document: empty text, zero counters, and the start text in panel
// 0, which parametersShown replaces. The counters are set by hand because Panel1 otherwise follows
// key presses, not text changes.
void TForm1::FormCreate()
{
    // No decimal separator to set: the core reads and writes numbers with "." whatever the locale.
    TextChanged = false;
    documents_->showDocumentState();
    memo1->clearText();
    setStatusPanelText(0, prelvan::messageText(prelvan::kParametersAtStart));
    Panel1->setText(QStringLiteral("0"));
    Panel2->setText(QStringLiteral("0"));
}

// Runs on each resize of the client area and also from setCommandsEnabled. It keeps the distances
// to the right and bottom edges, so each control is placed from W and H, never by adding to where
// it was, except for the coordinates that do not change.
void TForm1::FormResize()
{
    const int W = client_->width();
    const int H = client_->height();
    ToolBar1->setGeometry(0, 0, W, 30);
    PanelSostoyaniya->setGeometry(0, H - 35, W, 35);
    // Only y follows the height: with H = 600 the bar goes to 600 - 25 = 575 and the button to 600
    // - 28 = 572.
    Indikator->move(Indikator->x(), H - (kDesignHeight - 441));
    actionCancel->move(actionCancel->x(), H - (kDesignHeight - 438));
    // The path's verdict comes after the long action, so it may take the place of "Отмена".
    const QWidget* leftOfStatus = actionCancel->isHidden() ? static_cast<QWidget*>(Indikator) : actionCancel;
    // QRect::right() is the last pixel inside, x + width - 1. With the button hidden this is 504 +
    // 8 = 512, with it shown 583 + 8 = 591. isHidden() looks at the button's own state, so the
    // choice also holds before the window is on screen.
    const int statusLeft = leftOfStatus->geometry().right() + 8;
    // Two pixels taller than the bar above and below. At W = 695 the width is 177, or 98 beside
    // the cancel button; max() stops it from going negative in a narrow window.
    pathStatus_->setGeometry(statusLeft, Indikator->y() - 2, std::max(0, W - statusLeft - 6),
                             Indikator->height() + 4);

    Label1->resize(W - 16, Label1->height());
    // Leaves 130 pixels of width for the right-hand column and its margins, and 100 of height for
    // the tool bar, file name and status bar: 695 by 466 gives an editor of 565 by 366.
    memo1->setGeometry(10, 60, W - 130, H - 100);
    for (QCheckBox* box : {NomerKadra, Probel, Pustostr})
        box->move(W - 15 - box->width(), box->y());
    for (QPushButton* button : {Cancel, Obrabotka})
        button->move(W - 20 - button->width(), button->y());
    // The captions are placed by the width of Cancel, not their own, so they share a left edge:
    // 695 - 40 - 75 = 580. The counters below, 97 wide, come to the same 695 - 18 - 97 = 580.
    for (QLabel* label : {Label2, Label3})
        label->move(W - 40 - Cancel->width(), label->y());
    for (QLabel* panel : {Panel1, Panel2})
        panel->move(W - 18 - panel->width(), panel->y());
}

// Returning true keeps the event from the watched widget. That happens only for a handled file
// drag and for Esc during a long action; a resize is acted on and still passed along.
bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == client_ && event->type() == QEvent::Resize)
        FormResize();
    if (watched == memo1->viewport() && fileDragFilter(event))
        return true;
    // The editor takes Esc as a key of its own before the window's shortcut sees it.
    if (watched == memo1 && event->type() == QEvent::KeyPress && actionCancelKey &&
        actionCancelKey->isEnabled() && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        cancelLongAction();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Centres the window at its first showing only, so one that was moved, hidden and shown again
// stays where the user put it. frameGeometry() includes the title bar, and availableGeometry()
// leaves out task bars and docks.
void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!centred_) {
        centred_ = true;
        if (const QScreen* screen = this->screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
}

// index must be 0, 1 or 2, here and in setStatusPanelText.
QString TForm1::statusPanelText(int index) const
{
    return statusPanels_[index]->text();
}

void TForm1::setStatusPanelText(int index, const QString& text)
{
    statusPanels_[index]->setText(text);
}

QSize TForm1::clientAreaSize() const
{
    return client_->size();
}

// Needs the finished window: backplot_ is set near the end of the constructor.
void TForm1::parametersShown(const QString& text, prelvan::ConversionKind chosen)
{
    setStatusPanelText(0, text);
    backplot_->pane()->followConversion(chosen);
}

// The view carries an explicit length, so a zero byte in the text does not cut it short. It
// borrows the caller's bytes and does not own them.
void TForm1::showProgramText(const QByteArray& cp1251)
{
    memo1->setProgramText(std::string_view(cp1251.constData(), std::size_t(cp1251.size())));
}

void TForm1::openProgramText(const QByteArray& cp1251)
{
    documents_->openText(cp1251);
}

bool TForm1::FormCloseQuery()
{
    // The running action is neither cancelled nor waited for here. The flag makes
    // longActionFinished close the window later, and the question about unsaved changes is asked
    // then.
    if (longAction_->isRunning()) {
        closeAfterAction_ = true;
        return false;
    }
    // Answered at once unless a large text is being saved; that save closes the window when done.
    auto answered = std::make_shared<bool>(false);
    // Both flags are shared with the callback, which may run after this function has returned.
    // Called at once, it finds waiting false, sets answered, and the function returns true. Called
    // later, it finds waiting true and closes the window itself, as false was already returned. If
    // it is not called, the window stays open.
    auto waiting = std::make_shared<bool>(false);
    documents_->askToSaveChanges([this, answered, waiting] {
        *answered = true;
        // Queued, so the close starts from the event loop, after the code that made the callback
        // has returned. With the window as context, the call is dropped if the window is gone by
        // then.
        if (*waiting)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    closeAnswered_ = true;
                    close();
                },
                Qt::QueuedConnection);
    });
    *waiting = true;
    return *answered;
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // exchange() reads the flag and resets it, so one answer serves one close. When it was set,
    // the query is skipped and the user is not asked twice.
    const bool mayClose = std::exchange(closeAnswered_, false) || FormCloseQuery();
    if (!mayClose) {
        event->ignore();
        return;
    }
    event->accept();
    // Closing the main window ends the program, even with the split windows open.
    QApplication::quit();
}

// Called with false when a long action starts and with true when it ends. A command in neither
// list stays usable meanwhile; the two closing commands are among these, since FormCloseQuery
// copes with a close during an action. A new command that starts a long action belongs in a list
// here.
void TForm1::setCommandsEnabled(bool enabled)
{
    for (QWidget* command :
         std::initializer_list<QWidget*>{ToolButton1, ToolButton2, ToolButton3, ToolButton4, ToolButton6,
                                         ToolButton9, ToolButton5, ToolButton8, Obrabotka})
        command->setEnabled(enabled);
    for (QAction* command : {Open, Save, Print, Parametry})
        command->setEnabled(enabled);
    tools_->setReplaceEnabled(enabled);
    actionCancel->setVisible(!enabled);
    actionCancel->raise();
    // Must follow setVisible(): the left edge of the path status depends on whether the cancel
    // button is hidden.
    FormResize();
    actionCancelKey->setEnabled(!enabled);
}

// The common end of three ways to cancel: the button, the window's Esc shortcut, and Esc caught in
// eventFilter when the editor has the focus.
void TForm1::cancelLongAction()
{
    longAction_->cancel();
}

// Another action may already be running when this is called. The flag then stays set and the next
// finish tries again. The close is queued, so it runs after the signal's other receivers, and it
// goes through closeEvent with its usual question.
void TForm1::longActionFinished()
{
    if (closeAfterAction_ && !longAction_->isRunning()) {
        closeAfterAction_ = false;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

// Closes the window, as its caption says; stopping a long action is the job of actionCancel.
void TForm1::CancelClick()
{
    close();
}
void TForm1::VyhodClick()
{
    close();
}

void TForm1::ToolButton4Click()
{
    emit parametersRequested();
}
// Calls the tool button's handler instead of repeating its body, so the menu item and the button
// cannot drift apart. OpenClick, SaveClick and PrintClick do the same.
void TForm1::ParametryClick()
{
    ToolButton4Click();
}

void TForm1::ToolButton8Click()
{
    emit splitRequested();
}

void TForm1::ToolButton10Click()
{
    emit sendToMachineRequested();
}
void TForm1::SendToMachineClick()
{
    emit sendToMachineRequested();
}
void TForm1::ReceiveFromMachineClick()
{
    emit receiveFromMachineRequested();
}

void TForm1::VersiaClick()
{
    emit aboutRequested();
}

bool TForm1::hasUnsavedChanges() const
{
    return documents_->hasUnsavedChanges();
}

const QString& TForm1::currentFile() const
{
    return documents_->currentFile();
}

void TForm1::openDocument(const QString& path)
{
    documents_->openDocument(path);
}

void TForm1::ToolButton1Click()
{
    documents_->open();
}
void TForm1::OpenClick()
{
    ToolButton1Click();
}

void TForm1::ToolButton2Click()
{
    documents_->save();
}
void TForm1::SaveClick()
{
    ToolButton2Click();
}

// Takes both roles: what run_ returns from clearStep() is handed to documents_, which does the
// clearing.
void TForm1::ToolButton6Click()
{
    documents_->clear(run_->clearStep());
}

// Which key it was does not matter, so both parameters are unnamed: each key press refreshes the
// line count.
void TForm1::memo1KeyDown(int, Qt::KeyboardModifiers)
{
    // Counted before the key changes the text: Enter at the end of 3 lines still shows 3.
    Panel1->setText(QString::number(memo1->lineCount()));
}

void TForm1::ObrabotkaClick()
{
    run_->run();
}

void TForm1::ToolButton9Click()
{
    tools_->showReplaceDialog();
}
// Replaces all occurrences at once, although the name speaks of a single replace.
void TForm1::ReplaceDialog1Replace()
{
    tools_->replaceAll();
}
void TForm1::ReplaceDialog1Find()
{
    tools_->find();
}
void TForm1::findNext()
{
    tools_->findNext();
}
void TForm1::goToLine()
{
    tools_->goToLine();
}
void TForm1::ToolButton5Click()
{
    tools_->upperCase();
}
void TForm1::fondClick()
{
    tools_->chooseFont();
}
void TForm1::PrinteryClick()
{
    tools_->printerSetup();
}

void TForm1::ToolButton3Click()
{
    tools_->print();
}
void TForm1::PrintClick()
{
    ToolButton3Click();
}
// The printer belongs to tools_, so the reference must not be kept beyond the life of this window.
QPrinter& TForm1::printer()
{
    return tools_->printer();
}
void TForm1::printListing(prelvan::PrinterChannel& channel)
{
    tools_->printListing(channel);
}

} // namespace prelvan

/*
 * Builds the program's windows and joins them by signals. The constructor creates the main window
 * first, because the split, split settings and transfer windows take it as parent and two of them
 * share its long action. A request emitted by one window then reaches another through the
 * connections made here. After construction, run shows the main window, opens a file named on the
 * command line and enters the event loop.
 */
#include "app/ProgramBody.h"

#include "app/AboutBox.h"
#include "app/MainWindow.h"
#include "processing/ui/ParametersWindow.h"
#include "splitting/ui/SplitSettingsWindow.h"
#include "splitting/ui/SplitWindow.h"
#include "transfer/ui/TransferWindow.h"
#include "widgets/DesignFont.h"
#include "widgets/Dialogs.h"

#include <QApplication>
#include <QIcon>

namespace prelvan {

namespace {

// A window shown without a modal loop, brought to the front.
void bringForward(QWidget& window)
{
    // Showing a window that is already open changes nothing, so raise lifts it over the others and
    // activateWindow asks for the keyboard focus.
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

Project1::Project1(prelvan::Dialogs& dialogs, ProgramPlaces places) : dialogs_(dialogs)
{
    QApplication::setApplicationName(Title());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/prelvan.svg")));
    prelvan::installFontSubstitutes();

    // Form2 comes after Form1: the main window asks it for the chosen conversion only when a run
    // starts.
    form1_ = std::make_unique<TForm1>(dialogs_, conversionMemory_, Title(), places.settingsFile,
                                      [this] { return Form2->chosenConversion(); });
    Form1 = form1_.get();
    // Owned through its Qt parent: deleting Form1 deletes it, so no smart pointer may hold it as
    // well.
    Form5 = new TForm5(dialogs_, Form1->longAction(), places.splitFolder, Title(), Form1);
    Form6 = new TForm6(dialogs_, places.settingsFile, Title(), Form1);
    form2_ = std::make_unique<TForm2>();
    Form2 = form2_.get();
    Transfer = new TransferWindow(dialogs_, Form1->longAction(), places.profilesFile, Title(), Form1);
    aboutBox_ = std::make_unique<TAboutBox>(Title());
    AboutBox = aboutBox_.get();

    QObject::connect(Form1, &TForm1::parametersRequested, Form1, [this] { dialogs_.showModal(*Form2); });
    // Form5, the context object, is also what the lambda uses, so Qt drops the connection once
    // that window is destroyed.
    QObject::connect(Form1, &TForm1::splitRequested, Form5, [this] { bringForward(*Form5); });
    QObject::connect(Form1, &TForm1::aboutRequested, AboutBox, [this] { dialogs_.showModal(*AboutBox); });
    QObject::connect(Form1, &TForm1::documentReplaced, Form2, [this] {
        Form2->enableConversions();
        Form2->FormActivate();
    });
    QObject::connect(Form1, &TForm1::conversionApplied, Form2, &TForm2::conversionRunDone);
    QObject::connect(Form1, &TForm1::conversionUndone, Form2, &TForm2::enableConversions);
    QObject::connect(Form2, &TForm2::parametersShown, Form1, [this](const QString& text) {
        Form1->parametersShown(text, Form2->chosenConversion());
    });
    QObject::connect(Form5, &TForm5::settingsRequested, Form6, [this] { bringForward(*Form6); });
    QObject::connect(Form5, &TForm5::textForEditor, Form1, &TForm1::showProgramText);
    QObject::connect(Form1, &TForm1::sendToMachineRequested, Transfer, [this] {
        bringForward(*Transfer);
        Transfer->offerSend();
    });
    QObject::connect(Form1, &TForm1::receiveFromMachineRequested, Transfer, [this] {
        bringForward(*Transfer);
        Transfer->offerReceive();
    });
    QObject::connect(Transfer, &TransferWindow::receivedForEditor, Form1, &TForm1::openProgramText);
}

// Defined here, where the window classes are complete: unique_ptr needs the full type to delete,
// and the header only declares them forward.
Project1::~Project1() = default;

int Project1::run(const QStringList& arguments)
{
    Form1->show();
    openStartupFile(arguments);
    return QApplication::exec();
}

void Project1::openStartupFile(const QStringList& arguments)
{
    // Item 0 is the program itself, so a file name needs at least two items; an empty name opens
    // nothing.
    if (arguments.size() > 1 && !arguments[1].isEmpty())
        Form1->openDocument(arguments[1]);
}

} // namespace prelvan

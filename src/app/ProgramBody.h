#pragma once

#include "conversion/ConversionMemory.h"
#include "widgets/WindowTexts.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace prelvan {

class Dialogs;
class TForm1;
class TForm2;
class TForm5;
class TForm6;
class TAboutBox;
class TransferWindow;

// Where the program keeps what outlives it. Empty fields take the program's fixed places;
// tests point them at temporary folders.
struct ProgramPlaces {
    QString splitFolder;  // the folder the part files of a split go to
    QString settingsFile; // the stored split output path
    QString profilesFile; // the machines' transfer profiles
};

// Project1, the program body: the application title, the one conversion state, and the six
// windows, created once in this order and living until the program ends. It is the one place that
// knows every window: it hands each what it needs and connects their signals; it touches none of
// their controls.
class Project1 {
public:
    // The dialogs are borrowed; tests hand in scripted ones.
    explicit Project1(prelvan::Dialogs& dialogs, ProgramPlaces places = {});
    ~Project1();

    // Shows the main window, opens the file named by the first argument after the program's own
    // name (as Open would), and runs the message loop until the main window has closed.
    int run(const QStringList& arguments = {});
    // The start-up file: the first argument after the program's name, relative to the current folder.
    void openStartupFile(const QStringList& arguments);

    static QString Title() { return QString::fromUtf8(prelvan::kProgramTitle); }

    TForm1* Form1 = nullptr;
    TForm5* Form5 = nullptr; // owned by the main window, as is Form6: they stay above it
    TForm6* Form6 = nullptr;
    TForm2* Form2 = nullptr;
    TAboutBox* AboutBox = nullptr;
    TransferWindow* Transfer = nullptr; // owned by the main window, as Form5 is

private:
    prelvan::Dialogs& dialogs_;
    prelvan::ConversionMemory conversionMemory_;
    // Destroyed in the reverse order: the windows the main window does not own go first.
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm2> form2_;
    std::unique_ptr<TAboutBox> aboutBox_;
};

} // namespace prelvan

#include "app/ProgramBody.h"

#include "app/MainWindow.h"
#include "app/AboutBox.h"
#include "platform/DesignFont.h"
#include "processing/ParametersWindow.h"
#include "splitting/SplitWindow.h"
#include "splitting/SplitSettingsWindow.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>

Project1::Project1(prelvan::Dialogs& dialogs, ProgramPlaces places) : dialogs_(dialogs), places_(std::move(places))
{
    QApplication::setApplicationName(Title());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/prelvan.svg")));
    prelvan::installFontSubstitutes();

    form1_ = std::make_unique<TForm1>(*this);
    Form1 = form1_.get();

    // Owned by the main window, so they stay above it.
    form5_ = std::make_unique<TForm5>(*this, Form1);
    Form5 = form5_.get();
    form6_ = std::make_unique<TForm6>(*this, Form1);
    Form6 = form6_.get();

    Form1->Label3->setText(QStringLiteral("Всего строк"));

    form2_ = std::make_unique<TForm2>(*this);
    Form2 = form2_.get();
    aboutBox_ = std::make_unique<TAboutBox>(*this);
    AboutBox = aboutBox_.get();
}

Project1::~Project1()
{
    // Secondary windows go first: they may point at the main window.
    aboutBox_.reset();
    form2_.reset();
    form6_.reset();
    form5_.reset();
    form1_.reset();
}

int Project1::run(const QStringList& arguments)
{
    Form1->show();
    openStartupFile(arguments);
    return QApplication::exec();
}

void Project1::openStartupFile(const QStringList& arguments)
{
    if (arguments.size() > 1 && !arguments[1].isEmpty())
        Form1->openDocument(arguments[1]);
}

#include "app/ProgramBody.h"

#include "app/AboutBox.h"
#include "app/MainWindow.h"
#include "platform/DesignFont.h"
#include "processing/ParametersWindow.h"
#include "splitting/SplitSettingsWindow.h"
#include "splitting/SplitWindow.h"

#include <QApplication>
#include <QLabel>

Project1::Project1(prelvan::Dialogs& dialogs, ProgramPlaces places)
    : dialogs_(dialogs), places_(std::move(places))
{
    QApplication::setApplicationName(Title());
    prelvan::installFontSubstitutes();

    form1_ = std::make_unique<TForm1>(*this);
    Form1 = form1_.get();

    form5_ = std::make_unique<TForm5>(*this);
    Form5 = form5_.get();
    form6_ = std::make_unique<TForm6>(*this);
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

int Project1::run()
{
    Form1->show();
    return QApplication::exec();
}

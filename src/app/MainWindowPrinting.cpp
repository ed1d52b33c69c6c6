// Printing the editor text as a plain listing.
#include "app/MainWindow.h"
#include "app/ProgramBody.h"
#include "platform/Dialogs.h"
#include "platform/MemoEditor.h"
#include "platform/PrinterChannel.h"

#include <QPrinter>

QPrinter& TForm1::printer()
{
    if (!printer_) {
        printer_ = std::make_shared<QPrinter>();
        printer_->setCopyCount(1);
    }
    return *printer_;
}

void TForm1::ToolButton3Click()
{
    if (!app_.dialogs().printSetup(this, printer()))
        return;
    try {
        prelvan::PrinterChannel channel(printer());
        printListing(channel);
        channel.close();
    } catch (const prelvan::PrintError& error) {
        app_.dialogs().reportError(this, QString::fromUtf8(error.what()));
    }
}

void TForm1::PrintClick()
{
    ToolButton3Click();
}

void TForm1::printListing(prelvan::PrinterChannel& channel)
{
    channel.setFont(memo1->font(), memo1->color());
    const QString indent(18, QLatin1Char(' '));
    const int lines = memo1->lineCount();
    for (int i = 0; i < lines; ++i) {
        QString line = memo1->text(i);
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        channel.write(indent);
        channel.write(line);
        channel.writeLine();
    }
}

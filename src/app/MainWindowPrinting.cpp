// Printing the editor text as a plain listing.
#include "app/MainWindow.h"
#include "app/ProgramBody.h"
#include "app/ui/Dialogs.h"
#include "app/ui/MemoEditor.h"
#include "app/ui/PrinterChannel.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

QPrinter& TForm1::printer()
{
    if (!printer_) {
        printer_ = std::make_shared<QPrinter>();
        printer_->setCopyCount(1);
        // Without a system printer the listing goes into a PDF file, and the set-up dialogs have
        // a paper to work on.
        if (QPrinterInfo::availablePrinterNames().isEmpty())
            printer_->setOutputFormat(QPrinter::PdfFormat);
    }
    return *printer_;
}

void TForm1::ToolButton3Click()
{
    // A PDF is named after the program and put beside it, until the user names it otherwise.
    if (printer().outputFormat() == QPrinter::PdfFormat && printer().outputFileName().isEmpty()) {
        const QString folder = lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_;
        const QFileInfo source(currentFile_.isEmpty() ? QDir(folder).filePath(QStringLiteral("listing"))
                                                      : currentFile_);
        printer().setOutputFileName(
            source.absoluteDir().filePath(source.completeBaseName() + QStringLiteral(".pdf")));
    }
    if (!dialogs_.printSetup(this, printer()))
        return;
    try {
        prelvan::PrinterChannel channel(printer());
        printListing(channel);
        channel.close();
    } catch (const prelvan::PrintError& error) {
        dialogs_.reportError(this, QString::fromUtf8(error.what()));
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

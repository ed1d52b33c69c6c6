/*
 * Gathers text in a line buffer and paints it line by line: writeLine() passes the buffer to
 * printLine(), which wraps it, asks for a new page when the current one is full, and moves y_
 * down. Both constructors end in begin(), which has to succeed before anything can be drawn.
 * close() finishes the job; a channel destroyed before that abandons it.
 */
#include "widgets/PrinterChannel.h"

#include "widgets/WindowTexts.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageRanges>
#include <QPrinter>
#include <QScreen>

namespace prelvan {

PrinterChannel::PrinterChannel(QPrinter& printer)
    : device_(printer), printer_(&printer), newPage_([&printer] { return printer.newPage(); })
{
    // The listing is always the whole text. The print dialog leaves a chosen page range or selection
    // to the program (it does not forward it to the print system), so clearing it here is enough.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setPageRanges(QPageRanges());
    begin();
}

PrinterChannel::PrinterChannel(QPaintDevice& device, std::function<bool()> newPage)
    : device_(device), newPage_(std::move(newPage))
{
    begin();
}

PrinterChannel::~PrinterChannel()
{
    if (closed_)
        return;
    // Aborting comes before the painter ends, because ending it would finish the job and let it
    // print.
    if (printer_)
        printer_->abort();
    if (painter_.isActive())
        painter_.end();
}

void PrinterChannel::begin()
{
    if (printer_ && !printer_->isValid())
        throw PrintError(std::string(kNoPrinterMessage));
    if (!painter_.begin(&device_))
        throw PrintError(std::string(kPrinterBusyMessage));
    painter_.setPen(Qt::black);
}

void PrinterChannel::setFont(const QFont& font, const QColor& colour)
{
    QFont onPage = font;
    if (font.pixelSize() > 0) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const qreal screenDpi = screen ? screen->logicalDotsPerInchY() : 96.0;
        // There are 72 points to an inch, so 16 pixels on a 96 dpi screen become 12 points.
        onPage.setPointSizeF(font.pixelSize() * 72.0 / screenDpi);
    }
    painter_.setFont(onPage);
    painter_.setPen(colour);
}

void PrinterChannel::write(const QString& text)
{
    line_ += text;
}

void PrinterChannel::writeLine()
{
    printLine(line_);
    line_.clear();
}

void PrinterChannel::close()
{
    if (!line_.isEmpty())
        writeLine();
    // Set before the checks below, so a throw from them does not make the destructor abort a job
    // that has already ended.
    closed_ = true;
    const bool ended = painter_.end();
    if (!ended || (printer_ && printer_->printerState() == QPrinter::Error))
        throw PrintError(std::string(kPrintFailedMessage));
}

void PrinterChannel::startPageIfFull(qreal lineHeight)
{
    // At the top of a page even a line taller than the page is accepted, which avoids an empty
    // page before it. With height 1000 and line height 30, y 960 still fits (990), while y 980
    // does not (1010).
    if (y_ > 0 && y_ + lineHeight > device_.height()) {
        if (!newPage_())
            throw PrintError(std::string(kNewPageFailedMessage));
        y_ = 0;
    }
}

void PrinterChannel::printLine(const QString& line)
{
    const QFontMetricsF metrics(painter_.font(), &device_);
    const qreal lineHeight = metrics.lineSpacing();
    const qreal width = device_.width();

    // Most lines fit; only a wide one is measured character by character.
    qsizetype start = 0;
    if (metrics.horizontalAdvance(line) > width) {
        qreal used = 0;
        for (qsizetype i = 0; i < line.size();) {
            // A surrogate pair is measured and moved as one character, so a line break cannot
            // split it.
            const qsizetype length = (line[i].isHighSurrogate() && i + 1 < line.size()) ? 2 : 1;
            const qreal advance = metrics.horizontalAdvance(line.mid(i, length));
            // With width 100 and advances of 30, the fourth character would reach 120 and starts a
            // new line. The test on start avoids an empty line before a character wider than the
            // page.
            if (used + advance > width && i > start) {
                startPageIfFull(lineHeight);
                painter_.drawText(QPointF(0, y_ + metrics.ascent()), line.mid(start, i - start));
                y_ += lineHeight;
                start = i;
                used = 0;
            }
            used += advance;
            i += length;
        }
    }
    startPageIfFull(lineHeight);
    if (start < line.size())
        painter_.drawText(QPointF(0, y_ + metrics.ascent()), line.mid(start));
    y_ += lineHeight;
}

} // namespace prelvan

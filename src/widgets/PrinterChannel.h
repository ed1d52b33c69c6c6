#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QString>

#include <functional>
#include <stdexcept>

class QPaintDevice;
class QPrinter;

namespace prelvan {

// A failure of the printer or of the print channel; what() is the text the general error report shows.
class PrintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A plain text channel to a printer, written like a text file: text, line ends, close.
// Text starts at the top-left corner of the printable area; each line end moves down by one line
// spacing of the current font; a page that cannot take the next line is followed by a new one; a
// line wider than the page continues on the next printed line, broken between characters.
// Errors throw PrintError and end the job.
class PrinterChannel {
public:
    // Starts a job on the printer as it is set up (printer, paper, copies).
    explicit PrinterChannel(QPrinter& printer);
    // Any paint device; `newPage` moves it to a fresh page and returns false on failure.
    PrinterChannel(QPaintDevice& device, std::function<bool()> newPage);
    // Without close() the job is abandoned (an error on the way out).
    ~PrinterChannel();
    PrinterChannel(const PrinterChannel&) = delete;
    PrinterChannel& operator=(const PrinterChannel&) = delete;

    // Applies from the next printed line on. A font sized in pixels is taken as screen pixels and
    // printed at the same point size, so the page shows the size the user sees in the editor.
    void setFont(const QFont& font, const QColor& colour = Qt::black);
    void write(const QString& text);
    void writeLine();
    // Prints what is left of the last line and ends the job, handing it to the printer.
    void close();

private:
    void begin();
    void printLine(const QString& line);
    void startPageIfFull(qreal lineHeight);

    QPaintDevice& device_;
    QPrinter* printer_ = nullptr;
    std::function<bool()> newPage_;
    QPainter painter_;
    QString line_;
    qreal y_ = 0;
    bool closed_ = false;
};

} // namespace prelvan

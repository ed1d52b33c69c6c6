/*
 * Checks printing from the editor on two levels. Some tests print to a RecordingPaintDevice and
 * regroup the recorded texts with printedLines, to compare wording, position and page. The others
 * drive the program's print controls with scripted dialog answers and read the resulting PDF back,
 * through pdftotext or by searching its bytes. An answer has to be queued before the click or
 * trigger, because the dialog is answered while the command runs.
 */
#include "app/MainWindow.h"
#include "app/ProgramBody.h"
#include "widgets/MemoEditor.h"
#include "widgets/PrinterChannel.h"

#include "GuiFixture.h"
#include "RecordingPaintDevice.h"

#include <QAction>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <map>

using namespace prelvan;

using prelvan::PrinterChannel;
using prelvan::PrintError;

namespace {

// The margin of a listing is made of blanks in the text itself, so a line that looks indented on
// paper is still drawn from position 0.
const QString kIndent(18, QLatin1Char(' '));

// Printer set-up that chooses landscape paper and a PDF file, as a user would in the real dialog.
class SetUpDialogs : public ScriptedDialogs {
public:
    QString pdfFile;
    void printerSetup(QWidget* parent, QPrinter& printer) override
    {
        // What is set on the printer after the base call is what stays on it when the dialog
        // returns.
        ScriptedDialogs::printerSetup(parent, printer);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFile);
        printer.setPageOrientation(QPageLayout::Landscape);
    }
};

// The references are initialised after the fixture base is built, so the form exists by then. They
// point into the program and must not outlive it.
struct Program : ProgramFixture<SetUpDialogs> {
    TForm1& form = *app->Form1;
    MemoEditor& memo = *ui<MemoEditor>(form, "memo1");

    // Runs one accepted print job through the tool button. Format and file name are set first
    // because the job runs inside the click. Success isn't checked here: a job that wrote no file
    // shows up as -1 from pdfPageCount. Separate names keep several jobs of one test apart.
    QString printToPdf(const QString& name = QStringLiteral("listing.pdf"))
    {
        const QString file = dir.filePath(name);
        form.printer().setOutputFormat(QPrinter::PdfFormat);
        form.printer().setOutputFileName(file);
        dialogs.printAnswers.push_back(true);
        ui<QToolButton>(form, "ToolButton3")->click();
        return file;
    }
};

// One printed line: the texts drawn on one baseline of one page, left to right.
struct PrintedLine {
    int page;
    qreal baseline;
    qreal left;
    QString text;
};

// The map's key is page and baseline, which gives the lines in page order and from top to bottom,
// whatever the order of drawing. Baselines are matched exactly, so texts even slightly apart in
// height count as two lines.
std::vector<PrintedLine> printedLines(const RecordingPaintDevice& device)
{
    std::map<std::pair<int, qreal>, PrintedLine> byPlace;
    for (const auto& t : device.texts) {
        auto [it, added] = byPlace.try_emplace({t.page, t.baseline.y()},
                                               PrintedLine{t.page, t.baseline.y(), t.baseline.x(), {}});
        it->second.left = std::min(it->second.left, t.baseline.x());
        // Texts on one baseline are joined in the order they were drawn, not sorted by position.
        it->second.text += t.text;
    }
    std::vector<PrintedLine> lines;
    for (auto& [place, line] : byPlace)
        lines.push_back(line);
    return lines;
}

// Returns -1 for a file that can't be opened or doesn't start as a PDF, so a failed job can't be
// mistaken for one with a page count.
int pdfPageCount(const QString& file)
{
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = pdf.readAll();
    if (!data.startsWith("%PDF"))
        return -1;
    // The lookahead leaves out the page tree: "/Type /Page" counts, "/Type /Pages" does not.
    // Latin-1 turns each byte into one character, so binary parts of the file can't upset the
    // search.
    return int(
        QString::fromLatin1(data).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"))));
}

// Returns the text between the brackets of the first media box found, or an empty array if the
// file can't be opened or has none.
QByteArray pdfMediaBox(const QString& file)
{
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly))
        return {};
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("/MediaBox\\s*\\[([^\\]]*)\\]"))
                                              .match(QString::fromLatin1(pdf.readAll()));
    return match.captured(1).trimmed().toLatin1();
}

} // namespace

class tst_Printing : public QObject {
    Q_OBJECT
private slots:
    // Without a system printer the printer is a PDF file beside the program, named after it, and
    // the file holds the listing.
    void withoutAPrinterTheListingGoesIntoAPdf()
    {
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("a system printer is installed here");
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        QVERIFY2(!pdftotext.isEmpty(), "pdftotext (poppler-utils) is needed to read the PDF back");
        Program p;
        const QString program = p.dir.filePath("prog.nc");
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The byte EC is the letter м in code page 1251. It has to survive loading, printing and
        // reading back, and is expected below as Unicode text.
        file.write("N10 G01 X5\r\nN20 Y-1.5 \xEC\r\nM30\r\n");
        file.close();
        p.dialogs.openNames = {program};
        p.form.OpenClick();
        QCOMPARE(p.form.printer().outputFormat(), QPrinter::PdfFormat);
        QVERIFY(p.form.printer().isValid());
        ui<QAction>(p.form, "Printery")->trigger(); // the set-up has a printer to work on
        p.dialogs.printAnswers.push_back(true);
        ui<QToolButton>(p.form, "ToolButton3")->click();
        QVERIFY2(p.dialogs.errors.isEmpty(), qPrintable(p.dialogs.errors.join(' ')));

        QProcess reader;
        // With -layout the text keeps its arrangement in lines, and the final "-" sends it to
        // standard output instead of a file.
        reader.start(pdftotext, {QStringLiteral("-layout"), p.dir.filePath("prog.pdf"), QStringLiteral("-")});
        QVERIFY(reader.waitForFinished());
        const QStringList printed = QString::fromUtf8(reader.readAllStandardOutput()).split('\n');
        QStringList lines;
        for (const QString& line : printed)
            if (!line.trimmed().isEmpty())
                lines << line.trimmed();
        // Trimming took away the 18 blanks of the margin and the form feed pdftotext puts at a
        // page's end, so the texts alone are compared.
        QCOMPARE(lines, (QStringList{"N10 G01 X5", QStringLiteral("N20 Y-1.5 м"), "M30"}));
    }

    void listingIsOneIndentedLinePerEditorLine()
    {
        Program p;
        p.memo.setText(QStringLiteral("N10 G01 X5\r\nN20 Y-1.5 м\r\n\r\nM30\r\n"));
        RecordingPaintDevice device(2000, 3000);
        {
            // The callback is how the channel asks for another sheet; the device's answer tells it
            // whether there is one.
            PrinterChannel channel(device, [&] { return device.newPage(); });
            p.form.printListing(channel);
            channel.close();
        }
        const auto lines = printedLines(device);
        // The line break after M30 ends the fourth line and doesn't start a fifth.
        QCOMPARE(lines.size(), std::size_t(4));
        QCOMPARE(lines[0].text, kIndent + "N10 G01 X5");
        QCOMPARE(lines[1].text, kIndent + QStringLiteral("N20 Y-1.5 м"));
        QCOMPARE(lines[2].text, kIndent);
        QCOMPARE(lines[3].text, kIndent + "M30");
        for (const auto& line : lines) {
            QCOMPARE(line.page, 0);
            QCOMPARE(line.left, 0.0);
        }
        // Top of the printable area, one line height per editor line, the empty one included.
        const qreal spacing = lines[1].baseline - lines[0].baseline;
        QVERIFY(spacing > 0);
        // The first baseline lies less than one line height below the top edge, so no blank line
        // precedes the listing.
        QVERIFY(lines[0].baseline > 0 && lines[0].baseline < spacing);
        QCOMPARE(lines[3].baseline - lines[1].baseline, 2 * spacing);
        QCOMPARE(device.page, 0);
    }

    void listingUsesTheEditorFont()
    {
        Program p;
        p.memo.setText(QStringLiteral("G1"));
        // Prints afresh on a new device at each call, so it sees the font the editor has at that
        // moment. The font is returned as a copy, since the device ends with the call.
        auto printedFont = [&p] {
            RecordingPaintDevice device(2000, 3000);
            PrinterChannel channel(device, [&] { return device.newPage(); });
            p.form.printListing(channel);
            channel.close();
            return device.texts.at(0).font;
        };
        const QFont initial = printedFont();
        QCOMPARE(initial.family(), p.memo.font().family());
        QCOMPARE(initial.pointSizeF(), p.memo.font().pointSizeF());

        // A size in screen pixels keeps on paper the size it has on screen.
        QFont pixels(p.memo.font());
        pixels.setPixelSize(17);
        p.dialogs.fonts.push_back(pixels);
        ui<QAction>(p.form, "fond")->trigger();
        // A QFont set in pixels reports -1 as its point size, so the expected value comes from
        // QFontInfo, which converts it by the screen resolution: at 96 dots per inch, 17 pixels
        // are 12.75 points.
        QCOMPARE(printedFont().pointSizeF(), QFontInfo(pixels).pointSizeF());

        // "Serif" may be just an alias. QFontInfo gives the family really in use, which makes the
        // comparison of names below dependable.
        QFont chosen(QFontInfo(QFont(QStringLiteral("Serif"))).family());
        chosen.setPointSize(15);
        chosen.setItalic(true);
        p.dialogs.fonts.push_back(chosen);
        ui<QAction>(p.form, "fond")->trigger();
        const QFont printed = printedFont();
        QCOMPARE(printed.family(), chosen.family());
        QCOMPARE(printed.pointSizeF(), 15.0);
        QVERIFY(printed.italic());
    }

    void fullPageContinuesOnANewPage()
    {
        QFont font(QStringLiteral("Sans Serif"));
        font.setPointSize(10);
        // This device serves for measuring alone. Line spacing depends on the device's resolution,
        // so it can't be written down as a fixed number.
        RecordingPaintDevice device(2000, 1);
        const qreal spacing = QFontMetricsF(font, &device).lineSpacing();
        // Room for three lines and a half: with a spacing of 16 the page is 56 high, three lines
        // take 48 and a fourth would need 64.
        RecordingPaintDevice pages(2000, int(3.5 * spacing));
        {
            PrinterChannel channel(pages, [&] { return pages.newPage(); });
            channel.setFont(font);
            for (int i = 1; i <= 7; ++i) {
                channel.write(QStringLiteral("L%1").arg(i));
                channel.writeLine();
            }
            channel.close();
        }
        const auto lines = printedLines(pages);
        QCOMPARE(lines.size(), std::size_t(7));
        QCOMPARE(pages.page, 2);
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(lines[i].text, QStringLiteral("L%1").arg(i + 1));
            // Seven lines fall on pages 0, 0, 0, 1, 1, 1 and 2, which is why the last page number
            // above is 2.
            QCOMPARE(lines[i].page, i / 3);
            QCOMPARE(lines[i].baseline, lines[i % 3].baseline); // each page starts at its top
        }
    }

    void tooWideLineContinuesOnTheNextPrintedLine()
    {
        QFont font(QStringLiteral("Sans Serif"));
        font.setPointSize(10);
        // Narrow enough to force wrapping and high enough that no page break interferes.
        RecordingPaintDevice device(300, 10000);
        const QString wide =
            kIndent + QStringLiteral("N10 G01 X123.456 Y-78.9 ") + QString(60, QLatin1Char('Z')) + "end";
        {
            PrinterChannel channel(device, [&] { return device.newPage(); });
            channel.setFont(font);
            channel.write(wide);
            channel.writeLine();
            channel.write(QStringLiteral("next"));
            channel.close(); // the unfinished last line is printed too
        }
        const auto lines = printedLines(device);
        // At least three pieces of the wide line, and "next" after them.
        QVERIFY(lines.size() >= 4);
        QString joined;
        const QFontMetricsF metrics(font, &device);
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            joined += lines[i].text;
            QCOMPARE(lines[i].left, 0.0);
            QVERIFY(metrics.horizontalAdvance(lines[i].text) <= 300);
            QCOMPARE(lines[i + 1].baseline - lines[i].baseline, lines[1].baseline - lines[0].baseline);
        }
        // The joined pieces equal the original, so wrapping may neither lose a blank at a break
        // nor add an indent to a continuation.
        QCOMPARE(joined, wide);
        QCOMPARE(lines.back().text, QStringLiteral("next"));
    }

    void channelFailureIsAPrintError()
    {
        RecordingPaintDevice device(2000, 10);
        // The device now refuses a second page, and its height of 10 leaves no room for another
        // line on the first.
        device.acceptNewPage = false;
        PrinterChannel channel(device, [&] { return device.newPage(); });
        channel.write("first");
        channel.writeLine();
        channel.write("second");
        // The text is accepted by write; the error comes when writeLine has to place it.
        QVERIFY_THROWS_EXCEPTION(PrintError, channel.writeLine());
    }

    void printCommandPrintsTheWholeTextAfterTheDialog()
    {
        Program p;
        QString text;
        // Both %1 take the same value, so the third line reads "N30 G01 X30".
        for (int i = 1; i <= 150; ++i)
            text += QStringLiteral("N%1 G01 X%1\r\n").arg(i * 10);
        p.memo.setText(text);

        const int wholeText = pdfPageCount(p.printToPdf(QStringLiteral("all.pdf")));
        QVERIFY(wholeText >= 2);

        // A page range or the selection chosen in the dialog changes nothing.
        p.memo.selectRange(0, 3);
        p.form.printer().setPrintRange(QPrinter::PageRange);
        // If the range were obeyed, the job would have one page and differ from the whole text,
        // which has at least two.
        p.form.printer().setFromTo(2, 2);
        QCOMPARE(pdfPageCount(p.printToPdf(QStringLiteral("range.pdf"))), wholeText);
        p.form.printer().setPrintRange(QPrinter::Selection);
        QCOMPARE(pdfPageCount(p.printToPdf(QStringLiteral("selection.pdf"))), wholeText);

        // The menu item does the same.
        p.dialogs.printAnswers.push_back(true);
        // The PDF format is still set from the earlier jobs, as they used the same printer object;
        // the file name alone has to change.
        p.form.printer().setOutputFileName(p.dir.filePath(QStringLiteral("menu.pdf")));
        ui<QAction>(p.form, "Print")->trigger();
        QCOMPARE(pdfPageCount(p.dir.filePath(QStringLiteral("menu.pdf"))), wholeText);

        // Three jobs by the button and one by the menu, with one dialog for each.
        QCOMPARE(p.dialogs.printDialogs, 4);
        QVERIFY(p.dialogs.errors.isEmpty());
        QVERIFY(p.dialogs.messages.isEmpty());
    }

    void cancelledDialogStartsNoJob()
    {
        Program p;
        p.memo.setText("G1");
        const QString file = p.dir.filePath(QStringLiteral("never.pdf"));
        // Set by hand because printToPdf would queue an accepting answer.
        p.form.printer().setOutputFormat(QPrinter::PdfFormat);
        p.form.printer().setOutputFileName(file);
        ui<QToolButton>(p.form, "ToolButton3")->click(); // no answer queued: cancelled
        QCOMPARE(p.dialogs.printDialogs, 1);
        QVERIFY(!QFile::exists(file));
        QVERIFY(p.dialogs.errors.isEmpty());
    }

    void emptyEditorStillMakesAJob()
    {
        Program p;
        // One page, and not -1, means that a proper PDF was written even without text.
        QCOMPARE(pdfPageCount(p.printToPdf()), 1);
        QVERIFY(p.dialogs.errors.isEmpty());
    }

    void printerFailureGoesToTheErrorReport()
    {
        Program p;
        p.memo.setText("G1");
        p.form.printer().setOutputFormat(QPrinter::PdfFormat);
        // The folder "missing" doesn't exist, so the job fails after the dialog was accepted.
        p.form.printer().setOutputFileName(p.dir.filePath(QStringLiteral("missing/folder/listing.pdf")));
        p.dialogs.printAnswers.push_back(true);
        ui<QToolButton>(p.form, "ToolButton3")->click();
        QCOMPARE(p.dialogs.errors.size(), 1);
        QVERIFY(!p.dialogs.errors.front().trimmed().isEmpty());
        QVERIFY(p.dialogs.messages.isEmpty());
    }

    void printerSetUpAppliesToLaterJobs()
    {
        Program p;
        p.memo.setText("G1");
        p.dialogs.pdfFile = p.dir.filePath(QStringLiteral("landscape.pdf"));
        // Nothing below sets a format, name or orientation again, so the job shows what the set-up
        // left on the printer.
        ui<QAction>(p.form, "Printery")->trigger();
        QCOMPARE(p.dialogs.printerSetups, 1);
        p.dialogs.printAnswers.push_back(true);
        ui<QToolButton>(p.form, "ToolButton3")->click();
        // The box lists left, bottom, right and top, for instance "0 0 842 595" for A4 on its
        // side, so with a zero origin entries 2 and 3 are width and height.
        const QList<QByteArray> box = pdfMediaBox(p.dialogs.pdfFile).split(' ');
        QCOMPARE(box.size(), 4);
        QVERIFY2(box[2].toDouble() > box[3].toDouble(), "landscape paper is wider than high");
    }
};

QTEST_MAIN(tst_Printing)
#include "tst_Printing.moc"

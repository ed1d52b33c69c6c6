/*
 * Runs plot, check and process in-process through runCliWith and compares exit codes, both output
 * streams and written files with fixed expectations. The table-driven tests come in pairs: a slot
 * ending in _data adds the rows, and QtTest runs the slot of the same name once for each row, with
 * QFETCH reading the columns by name. Input comes from standard input or from files in a temporary
 * folder that lasts for one run of a slot. The expected texts are compared word for word in many
 * places, so a change of wording in the tool shows up here.
 */
#include "CliRunner.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Data rows are built before the temporary folder exists, so they write "DIR/" where its path
// belongs. It is replaced wherever it stands in an argument; other arguments pass through
// unchanged.
std::vector<std::string> argv(const QStringList& args, const QTemporaryDir& dir)
{
    std::vector<std::string> out;
    for (QString a : args)
        out.push_back(a.replace("DIR/", dir.path() + "/").toStdString());
    return out;
}

} // namespace

class tst_CliPath : public QObject {
    Q_OBJECT
private slots:
    void plotWritesTheSvg()
    {
        QTemporaryDir dir;
        const QString svg = dir.filePath("p.svg");
        const CliResult r = runCliWith({"plot", "--dialect", "vm", "-o", svg.toStdString()},
                                       "G0X10000Y0\nG1X10000Y5000\nG2X10000Y5000I0J1000\nG3X0Y0I7J0\n");
        // A finding does not fail the plot: the picture is still written and the code stays 0.
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, std::string());
        // the model's findings, each with its line
        QCOMPARE(r.err, std::string("line 4: arc end point is not on its circle (radius 0.0070 at the start, "
                                    "11.1866 at the end)\n"));
        const QByteArray picture = readFile(svg);
        QVERIFY(picture.startsWith("<?xml"));
        QVERIFY(picture.contains("stroke-dasharray"));
        // In SVG path data, A is the arc command, so the arcs are drawn as arcs and not as chains
        // of short lines.
        QVERIFY(picture.contains(" A"));
        QVERIFY(picture.endsWith("</svg>\n"));
    }

    void plotToStandardOutput()
    {
        // Without -o the picture goes to standard output. Naming the dialect also keeps the
        // detection message off standard error.
        const CliResult r = runCliWith({"plot", "--dialect", "mayak"}, "G1X1.Y1.\n");
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.find("<svg") != std::string::npos);
        QCOMPARE(r.err, std::string());
    }

    // Detection rests on how an arc gives its centre. In the MAYAK rows I15. is the centre itself,
    // midway between X10 and X20 with radius 5; taken as an offset from the start it would put the
    // centre at 25, with radii 15 and 5. In the VM row I5000 is an offset: the centre is 15000,
    // with radii 5000 and 5001.
    void plotSaysTheDialectItDetects_data()
    {
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("err");
        QTest::newRow("detected by default") << QByteArray("G1X10.Y0\nG2X20.Y0I15.J0\n") << QStringList() << 0
                                             << "the program reads as MAYAK\n";
        QTest::newRow("auto by name") << QByteArray("G1X10000Y0\nG2X20001Y0I5000J0\n")
                                      << QStringList{"--dialect", "auto"} << 0 << "the program reads as VM\n";
        QTest::newRow("given: nothing to say")
            << QByteArray("G1X10.Y0\nG2X20.Y0I15.J0\n") << QStringList{"--dialect", "mayak"} << 0 << "";
        // One straight line with whole numbers fits more than one dialect, so plot refuses with
        // code 2 and does not pick one.
        QTest::newRow("a text that cannot tell needs the option")
            << QByteArray("G1 X10 Y5\n") << QStringList() << 2
            << "prelvan-cli plot: the dialect of the program cannot be told from its text (no arcs that "
               "tell, "
               "no decimals): give --dialect pc, vm or mayak\nTry 'prelvan-cli --help'.\n";
    }
    void plotSaysTheDialectItDetects()
    {
        QFETCH(QByteArray, program);
        QFETCH(QStringList, options);
        QFETCH(int, code);
        QFETCH(QString, err);
        std::vector<std::string> args{"plot"};
        for (const QString& option : options)
            args.push_back(option.toStdString());
        const CliResult r = runCliWith(args, program.toStdString());
        QCOMPARE(r.code, code);
        QCOMPARE(QString::fromStdString(r.err), err);
        // Holds in both directions: a finished picture on success, none after a refusal.
        QCOMPARE(r.out.find("</svg>") != std::string::npos, code == 0);
    }

    void manyFindingsAreCounted()
    {
        std::string program;
        for (int k = 0; k < 25; ++k)
            program += "G1 X-\n";
        const CliResult r = runCliWith({"plot", "--dialect", "pc"}, program);
        QCOMPARE(r.code, 0);
        QVERIFY(r.err.find("line 20: X: '-' is not a valid number\n5 more findings\n") != std::string::npos);
        QVERIFY(r.err.find("line 21") == std::string::npos);
    }

    // The codes the rows expect: 0 for the same path, 1 for a path that differs, 3 when findings
    // in the source keep the path from being verified. Code 2 belongs to usage errors, tested
    // below.
    void check_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("converted");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("out");
        // The converted text differs in all but the path: an empty first line, CR LF ends, N
        // numbers, thousandths and a written-out Y0. X1500 is 1.5, and both arcs run from 1.5 to
        // 3.5 around 2.5.
        QTest::newRow("same path") << QByteArray("G1 X1.5\nG2 X3.5 I1 J0\n")
                                   << QByteArray("\r\nN1G1X1500\r\nN2G2X3500Y0I1000J0\r\n")
                                   << QStringList{"--from", "pc", "--to", "vm"} << 0
                                   << QByteArray("same path (2 moves)\n");
        // The distance is 1.6 - 1.5 = 0.1. The very first move differs, hence "after 0 moves".
        QTest::newRow("divergence") << QByteArray("G1 X1.5\n") << QByteArray("G1X1.6\n")
                                    << QStringList{"--from", "pc", "--to", "mayak"} << 1
                                    << QByteArray(
                                           "path differs at source line 1, converted line 1 (after 0 moves)\n"
                                           "  source:    line to X1.5 Y0 Z0\n"
                                           "  converted: line to X1.6 Y0 Z0\n"
                                           "  distance:  0.1\n");
        // The programs of the row above, now accepted: a distance equal to the tolerance still
        // passes.
        QTest::newRow("tolerance set by hand")
            << QByteArray("G1 X1.5\n") << QByteArray("G1X1.6\n")
            << QStringList{"--tolerance", "0.1", "--from", "pc", "--to", "mayak"} << 0
            << QByteArray("same path (1 moves)\n");
        // The ends are 20.5 and 20.501. A difference of 0.001 passes without --tolerance, which
        // leaves room for rounding to whole thousandths.
        QTest::newRow("dialects detected")
            << QByteArray("G1 X10.5\nG2 X20.5 I5 J0\n") << QByteArray("G1X10500\nG2X20501Y0I5000J0\n")
            << QStringList() << 0
            << QByteArray("the source reads as PC\nthe converted program reads as VM\nsame path (2 moves)\n");
        // PC gives the centre as an offset, 10 + 5, and MAYAK as the position 15, so I5 and I15.
        // describe the same arc. Only the detected side is announced.
        QTest::newRow("one side given, the other detected")
            << QByteArray("G1 X10\nG2 X20 I5 J0\n") << QByteArray("G1X10.\nG2X20.Y0I15.J0\n")
            << QStringList{"--from", "pc"} << 0
            << QByteArray("the converted program reads as MAYAK\nsame path (2 moves)\n");
        // The arc starts at 1.5 with its centre at 2.5, so the radius is 1 at the start and 0.5 at
        // the end, X3. A source with findings gives code 3 in place of a verdict on the path.
        QTest::newRow("source findings are listed")
            << QByteArray("G1 X1.5\nG2 X3 I1 J0\nG1 X-\n") << QByteArray("G1X1.5\nG2X3.I2.5J0\n")
            << QStringList{"--from", "pc", "--to", "mayak"} << 3
            << QByteArray(
                   "path not verified: the source has 2 findings, the first at line 2\n"
                   "warning: source line 2: arc end point is not on its circle (radius 1.0000 at the start, "
                   "0.5000 at the end)\n"
                   "warning: source line 3: X: '-' is not a valid number\n");
        QTest::newRow("a lead-in the other way")
            << QByteArray("G1 X10 Y0\nG41 Y50\n(CONTOUR)\nX50\n")
            << QByteArray("G1X10000Y0\nG41X10000Y50000I-40000J0\n(CONTOUR)\nX50000\n")
            << QStringList{"--from", "pc", "--to", "vm"} << 1
            << QByteArray(
                   "path differs at converted line 2: the compensation block gives I-40000 J0, the next "
                   "move (line 4) leaves towards +X\n");
        // The same source with I40., which points along the step from X10 to X50, so the path is
        // accepted.
        QTest::newRow("a lead-in along the next move")
            << QByteArray("G1 X10 Y0\nG41 Y50\n(CONTOUR)\nX50\n")
            << QByteArray("G1X10.Y0\nG41X10.Y50.I40.J0\n(CONTOUR)\nX50.\n")
            << QStringList{"--from", "pc", "--to", "mayak"} << 0 << QByteArray("same path (3 moves)\n");
    }
    void check()
    {
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, converted);
        QFETCH(QStringList, options);
        QFETCH(int, code);
        QFETCH(QByteArray, out);
        QTemporaryDir dir;
        writeFile(dir.filePath("s.nc"), source);
        writeFile(dir.filePath("c.nc"), converted);
        const CliResult r =
            runCliWith(argv(QStringList{"check"} + options + QStringList{"DIR/s.nc", "DIR/c.nc"}, dir));
        QCOMPARE(r.code, code);
        QCOMPARE(QByteArray::fromStdString(r.out), out);
        // The findings, and the dialects detected, are part of the report on standard output;
        // standard error stays empty even for codes 1 and 3.
        QCOMPARE(r.err, std::string());
    }

    // The message column holds a piece of the expected error text, enough to tell that the run
    // failed for the reason the row is about.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("plot of a text that cannot tell its dialect")
            << QStringList{"plot", "DIR/s.nc"} << "give --dialect pc, vm or mayak";
        QTest::newRow("plot unknown dialect")
            << QStringList{"plot", "--dialect", "fanuc"} << "unknown dialect 'fanuc'";
        QTest::newRow("plot two inputs")
            << QStringList{"plot", "--dialect", "pc", "DIR/s.nc", "DIR/s.nc"} << "more than one input file";
        QTest::newRow("plot unreadable input")
            << QStringList{"plot", "--dialect", "pc", "DIR/none.nc"} << "none.nc";
        QTest::newRow("check one file")
            << QStringList{"check", "--from", "pc", "--to", "vm", "DIR/s.nc"} << "two files are needed";
        // With --from given, the source needs no detection, so the error must come from the
        // converted side.
        QTest::newRow("check a converted program that cannot tell")
            << QStringList{"check", "--from", "pc", "DIR/s.nc", "DIR/s.nc"}
            << "the dialect of the converted program cannot be told from its text";
        QTest::newRow("check unknown dialect")
            << QStringList{"check", "--to", "iso", "DIR/s.nc", "DIR/s.nc"} << "unknown dialect 'iso'";
        QTest::newRow("check bad tolerance")
            << QStringList{"check", "--from", "pc", "--to", "vm", "--tolerance", "-1", "DIR/s.nc", "DIR/s.nc"}
            << "tolerance '-1'";
        QTest::newRow("check missing file")
            << QStringList{"check", "--from", "pc", "--to", "vm", "DIR/s.nc", "DIR/none.nc"} << "none.nc";
        QTest::newRow("check unknown option") << QStringList{"check", "--fast"} << "Unknown option 'fast'";
        QTest::newRow("process --check without a conversion")
            << QStringList{"process", "--check", "DIR/s.nc"} << "--check needs a conversion";
        QTest::newRow("process --tolerance without --check")
            << QStringList{"process", "--conversion", "pc-vm", "--tolerance", "1", "DIR/s.nc"}
            << "--tolerance needs --check";
        QTest::newRow("process --check bad tolerance")
            << QStringList{"process", "--conversion", "pc-vm", "--check", "--tolerance", "wide", "DIR/s.nc"}
            << "tolerance 'wide' is not a number";
    }
    void usageErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // This program has neither an arc nor a decimal point. The rows about a dialect that
        // cannot be told depend on that, so keep it so.
        writeFile(dir.filePath("s.nc"), "G1 X1\n");
        const CliResult r = runCliWith(argv(args, dir));
        QCOMPARE(r.code, 2);
        QVERIFY2(QString::fromStdString(r.err).contains(message), r.err.c_str());
        // A usage error leaves standard output empty, so a pipe behind the tool receives no
        // partial result.
        QCOMPARE(r.out, std::string());
    }

    void processCheck_data()
    {
        QTest::addColumn<QString>("conversion");
        QTest::addColumn<QStringList>("tolerance");
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("report");
        QTest::newRow("path kept") << "pc-vm" << QStringList() << QByteArray("G1 X10 Y5\nG2 X20 Y5 I5 J0\n")
                                   << 0 << QByteArray("same path (2 moves)\n");
        // The program of the next row: its error of 0.012 is within 0.05. G1 X0 Y0 stays at the
        // origin and is not counted, which leaves one move.
        QTest::newRow("a tolerance wide enough takes the cut number")
            << "vm-mayak" << QStringList{"--tolerance", "0.05"}
            << QByteArray("G1 X0 Y0\nG1 X123456789012 Y0\n") << 0 << QByteArray("same path (1 moves)\n");
        // 123456789012 thousandths are 123456789.012. Ten characters hold "123456789." and lose
        // the .012, which is the distance reported. The converted line number is one higher than
        // the source's.
        QTest::newRow("number cut to ten characters")
            << "vm-mayak" << QStringList() << QByteArray("G1 X0 Y0\nG1 X123456789012 Y0\n") << 1
            << QByteArray("path differs at source line 2, converted line 3 (after 0 moves)\n"
                          "  source:    line to X123456789.012 Y0 Z0\n"
                          "  converted: line to X123456789 Y0 Z0\n"
                          "  distance:  0.012\n");
        // The line with $ keeps its PC numbers, and the check reads them as VM thousandths: X2.5
        // Y1 becomes X0.0025 Y0.001. The end points are sqrt(2.4975² + 0.999²) = 2.6899 apart.
        QTest::newRow("a line left alone for its $ is read all the same")
            << "pc-vm" << QStringList() << QByteArray("G1 X1.5 Y1\nG1 X2.5 Y1 $\n") << 1
            << QByteArray("path differs at source line 2, converted line 3 (after 1 moves)\n"
                          "  source:    line to X2.5 Y1 Z0\n"
                          "  converted: line to X0.0025 Y0.001 Z0\n"
                          "  distance:  2.6899\n");
        // G91 turns later coordinates into increments. That counts as a finding, so the outcome is
        // code 3 and not a comparison.
        QTest::newRow("source findings are listed")
            << "pc-mayak" << QStringList() << QByteArray("G1 X10 Y0.5\nG91\nG1 X1\n") << 3
            << QByteArray("path not verified: the source has 1 finding, the first at line 2\nwarning: source "
                          "line 2: G91: X, Y and Z are increments from here on\n");
        QTest::newRow("pc-vm of a lead-in past a comment line")
            << "pc-vm" << QStringList() << QByteArray("G1 X10 Y0\nG41 Y50\n(CONTOUR)\nX50\n") << 0
            << QByteArray("same path (3 moves)\n");
        QTest::newRow("pc-mayak of a lead-in along X")
            << "pc-mayak" << QStringList() << QByteArray("G41G1X10Y10\nG1X60Y10\n") << 0
            << QByteArray("same path (2 moves)\n");
    }
    void processCheck()
    {
        QFETCH(QString, conversion);
        QFETCH(QStringList, tolerance);
        QFETCH(QByteArray, program);
        QFETCH(int, code);
        QFETCH(QByteArray, report);
        QTemporaryDir dir;
        const QString output = dir.filePath("out.nc");
        // The result goes to a file, and the report is expected on standard error, unlike that of
        // the check command.
        std::vector<std::string> args{"process", "--conversion", conversion.toStdString(),
                                      "--check", "-o",           output.toStdString()};
        for (const QString& option : tolerance)
            args.push_back(option.toStdString());
        const CliResult r = runCliWith(args, program.toStdString());
        QCOMPARE(r.code, code);
        // the run's own warnings may stand before the report
        QVERIFY2(QByteArray::fromStdString(r.err).endsWith(report), r.err.c_str());
        // the result is written whatever the check says
        const CliResult plain =
            runCliWith({"process", "--conversion", conversion.toStdString()}, program.toStdString());
        // Compared with a run without --check or -o: the check must not change a byte of the
        // result, nor hold it back when the code is 1 or 3.
        QCOMPARE(readFile(output), QByteArray::fromStdString(plain.out));
    }

    // Process is told its source dialect by the conversion, so a program that reads as another one
    // brings a warning and not an error.
    void processWarnsOfAnotherDialect_data()
    {
        QTest::addColumn<QString>("conversion");
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QString>("warning"); // "" for none
        QTest::newRow("mayak given to a pc conversion")
            << "pc-vm" << QByteArray("G1X10.Y0\nG2X20.Y0I15.J0\n")
            << "warning: the program reads as MAYAK, the conversion expects PC\n";
        QTest::newRow("pc given to a vm conversion")
            << "vm-mayak" << QByteArray("G1 X10.5 Y0\nG2 X20.5 Y0 I5 J0\n")
            << "warning: the program reads as PC, the conversion expects VM\n";
        QTest::newRow("the conversion's own dialect")
            << "mayak-vm" << QByteArray("G1X10.Y0\nG2X20.Y0I15.J0\n") << "";
        // Plot refuses such a text; here the conversion already names the dialect, so nothing is
        // said.
        QTest::newRow("a text that cannot tell") << "pc-vm" << QByteArray("G1 X10 Y5\n") << "";
    }
    void processWarnsOfAnotherDialect()
    {
        QFETCH(QString, conversion);
        QFETCH(QByteArray, program);
        QFETCH(QString, warning);
        const CliResult r =
            runCliWith({"process", "--conversion", conversion.toStdString()}, program.toStdString());
        QCOMPARE(r.code, 0);
        // Compared whole, so an empty warning column demands silence.
        QCOMPARE(QString::fromStdString(r.err), warning);
        QVERIFY(!r.out.empty());
    }
};

QTEST_APPLESS_MAIN(tst_CliPath)
#include "tst_CliPath.moc"

#include "CliRunner.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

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
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, std::string());
        // the model's findings, each with its line
        QCOMPARE(r.err, std::string("line 4: arc end point is not on its circle (radius 0.0070 at the start, "
                                    "11.1866 at the end)\n"));
        const QByteArray picture = readFile(svg);
        QVERIFY(picture.startsWith("<?xml"));
        QVERIFY(picture.contains("stroke-dasharray"));
        QVERIFY(picture.contains(" A"));
        QVERIFY(picture.endsWith("</svg>\n"));
    }

    void plotToStandardOutput()
    {
        const CliResult r = runCliWith({"plot", "--dialect", "mayak"}, "G1X1.Y1.\n");
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.find("<svg") != std::string::npos);
        QCOMPARE(r.err, std::string());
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

    void check_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("converted");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("same path") << QByteArray("G1 X1.5\nG2 X3.5 I1 J0\n")
                                   << QByteArray("\r\nN1G1X1500\r\nN2G2X3500Y0I1000J0\r\n")
                                   << QStringList{"--from", "pc", "--to", "vm"} << 0
                                   << QByteArray("same path (2 moves)\n");
        QTest::newRow("divergence") << QByteArray("G1 X1.5\n") << QByteArray("G1X1.6\n")
                                    << QStringList{"--from", "pc", "--to", "mayak"} << 1
                                    << QByteArray(
                                           "path differs at source line 1, converted line 1 (after 0 moves)\n"
                                           "  source:    line to X1.5 Y0 Z0\n"
                                           "  converted: line to X1.6 Y0 Z0\n"
                                           "  distance:  0.1\n");
        QTest::newRow("tolerance set by hand")
            << QByteArray("G1 X1.5\n") << QByteArray("G1X1.6\n")
            << QStringList{"--tolerance", "0.1", "--from", "pc", "--to", "mayak"} << 0
            << QByteArray("same path (1 moves)\n");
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
        QCOMPARE(r.err, std::string());
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("plot without dialect")
            << QStringList{"plot", "DIR/s.nc"} << "--dialect pc|vm|mayak is required";
        QTest::newRow("plot unknown dialect")
            << QStringList{"plot", "--dialect", "fanuc"} << "unknown dialect 'fanuc'";
        QTest::newRow("plot two inputs")
            << QStringList{"plot", "--dialect", "pc", "DIR/s.nc", "DIR/s.nc"} << "more than one input file";
        QTest::newRow("plot unreadable input")
            << QStringList{"plot", "--dialect", "pc", "DIR/none.nc"} << "none.nc";
        QTest::newRow("check one file")
            << QStringList{"check", "--from", "pc", "--to", "vm", "DIR/s.nc"} << "two files are needed";
        QTest::newRow("check without --to")
            << QStringList{"check", "--from", "pc", "DIR/s.nc", "DIR/s.nc"} << "--from and --to are required";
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
        writeFile(dir.filePath("s.nc"), "G1 X1\n");
        const CliResult r = runCliWith(argv(args, dir));
        QCOMPARE(r.code, 2);
        QVERIFY2(QString::fromStdString(r.err).contains(message), r.err.c_str());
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
        QTest::newRow("a tolerance wide enough takes the cut number")
            << "vm-mayak" << QStringList{"--tolerance", "0.05"}
            << QByteArray("G1 X0 Y0\nG1 X123456789012 Y0\n") << 0 << QByteArray("same path (1 moves)\n");
        QTest::newRow("number cut to ten characters")
            << "vm-mayak" << QStringList() << QByteArray("G1 X0 Y0\nG1 X123456789012 Y0\n") << 1
            << QByteArray("path differs at source line 2, converted line 3 (after 0 moves)\n"
                          "  source:    line to X123456789.012 Y0 Z0\n"
                          "  converted: line to X123456789 Y0 Z0\n"
                          "  distance:  0.012\n");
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
        QCOMPARE(readFile(output), QByteArray::fromStdString(plain.out));
    }
};

QTEST_APPLESS_MAIN(tst_CliPath)
#include "tst_CliPath.moc"

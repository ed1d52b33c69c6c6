#include "CliRunner.h"

#include <QTemporaryDir>
#include "TestFiles.h"

#include <QtTest>

#include <sstream>

using namespace prelvan;

class tst_Cli : public QObject {
    Q_OBJECT
private slots:
    void processFromStandardInput()
    {
        const CliResult r = runCliWith({"process"}, "N10 G01 X5\nN20 G00\r\n\r\nG01 X7\r");
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, std::string("\r\nN1G01X5\r\nN2G00\r\nG01X7\r\n"));
        QCOMPARE(r.err, std::string());
    }

    void keepSwitchesTurnPassesOff()
    {
        const CliResult r = runCliWith({"process", "--keep-spaces", "--keep-empty"}, "N10 G01\n\nN20");
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, std::string("\r\nN1 G01\r\n\r\nN2\r\n"));
    }

    void refusalsWriteNothing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("nothing chosen") << QStringList{"--keep-spaces", "--keep-numbers", "--keep-empty"}
                                        << QByteArray("G1\n") << QByteArray(" Обработка не задана \n");
        QTest::newRow("empty input") << QStringList{} << QByteArray("") << QByteArray(" В поле редактирования пусто \n");
    }
    void refusalsWriteNothing()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, message);
        QTemporaryDir dir;
        const QString output = dir.filePath("out.txt");
        writeFile(output, "old");
        std::vector<std::string> argv{"process", "-o", output.toStdString()};
        for (const QString& a : args)
            argv.push_back(a.toStdString());
        const CliResult r = runCliWith(argv, input.toStdString());
        QCOMPARE(r.code, 1);
        QCOMPARE(QByteArray::fromStdString(r.err), message);
        QCOMPARE(readFile(output), QByteArray("old"));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown option") << QStringList{"process", "--fast"};
        QTest::newRow("unknown conversion") << QStringList{"process", "--conversion", "pc-fanuc"};
        QTest::newRow("missing conversion value") << QStringList{"process", "--conversion"};
        QTest::newRow("unreadable input") << QStringList{"process", "/nonexistent/prog.nc"};
        QTest::newRow("unknown command") << QStringList{"merge"};
        QTest::newRow("no command") << QStringList{};
    }
    void usageErrors()
    {
        QFETCH(QStringList, args);
        std::vector<std::string> argv;
        for (const QString& a : args)
            argv.push_back(a.toStdString());
        const CliResult r = runCliWith(argv, "G1\n");
        QCOMPARE(r.code, 2);
        QVERIFY(!r.err.empty());
        QCOMPARE(r.out, std::string());
    }

    void unreadableNumberNamesTheLineAndKeepsTheOutputFile()
    {
        QTemporaryDir dir;
        const QString output = dir.filePath("out.txt");
        writeFile(output, "old");
        const CliResult r = runCliWith({"process", "--conversion", "pc-mayak", "-o", output.toStdString()},
                                 "G1X1\n\nG1X-\n");
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.find("line 3") != std::string::npos, r.err.c_str());
        QCOMPARE(readFile(output), QByteArray("old"));
    }

    // The result stands and the exit status stays 0; what was cut or read from a comment is said
    // on standard error, the first 20 in full.
    void warningsGoToStandardError_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        QTest::newRow("number cut")
            << QByteArray("G1X1\nG1X12345678.9\n") << QByteArray("\r\nG1X1000\r\nG1X1234567890\r\n")
            << QByteArray("line 2: number cut to ten characters: 12345678900 -> 1234567890\n");
        QTest::newRow("nothing lost, nothing said")
            << QByteArray("G1X1234567.89\n") << QByteArray("\r\nG1X1234567890\r\n") << QByteArray();
        QByteArray many;
        QByteArray manyOut = "\r\n";
        QByteArray manyErr;
        for (int i = 1; i <= 22; ++i) {
            many += "(X" + QByteArray::number(i) + ")\n";
            manyOut += "(X" + QByteArray::number(i * 1000) + ")\r\n"; // read and converted
            if (i <= 20)
                manyErr += "line " + QByteArray::number(i) + ": the comment is read as words: X" +
                           QByteArray::number(i) + "\n";
        }
        manyErr += "22 warnings in all\n";
        QTest::newRow("more than twenty") << many << manyOut << manyErr;
    }
    void warningsGoToStandardError()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        const CliResult r = runCliWith({"process", "--conversion", "mayak-vm"}, input.toStdString());
        QCOMPARE(r.code, 0);
        QCOMPARE(QByteArray::fromStdString(r.out), out);
        QCOMPARE(QByteArray::fromStdString(r.err), err);
    }

    void badNumberInTheNextBlockNamesItsLine()
    {
        const CliResult r = runCliWith({"process", "--conversion", "pc-vm"}, "G41X1Y1\nG2I+J1\n");
        QCOMPARE(r.code, 1);
        QCOMPARE(
            r.err,
            std::string(
                "prelvan-cli: line 2: '+' is not a valid number, read by the block before it (line 1)\n"));
    }

    void fileInputAndOutput()
    {
        QTemporaryDir dir;
        const QString input = dir.filePath("in.nc");
        const QString output = dir.filePath("out.nc");
        writeFile(input, "N5 (\xD4\xD0\xC5\xC7\xC0)\n"); // Cyrillic comment in code page 1251
        const CliResult r = runCliWith({"process", input.toStdString(), "-o", output.toStdString()});
        QCOMPARE(r.code, 0);
        QCOMPARE(readFile(output), QByteArray("\r\nN1(\xD4\xD0\xC5\xC7\xC0)\r\n"));
    }

    void helpDocumentsEverything()
    {
        const CliResult r = runCliWith({"--help"});
        QCOMPARE(r.code, 0);
        for (const char* word : {"--conversion", "--keep-spaces", "--keep-numbers", "--keep-empty", "-o FILE",
                                 "pc-mayak", "mayak-vm", "Exit status"})
            QVERIFY2(r.out.find(word) != std::string::npos, word);
    }
};

QTEST_APPLESS_MAIN(tst_Cli)
#include "tst_Cli.moc"

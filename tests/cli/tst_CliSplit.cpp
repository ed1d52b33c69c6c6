/*
 * Runs the split command through runCliWith and looks at what it leaves on disk: numbered part
 * files from 1.txt on, in a temporary folder made for each run. The successful cases pin down
 * where parts end and how bytes are kept. The failing ones check the exit code, the message and
 * above all that the input and other files in the folder are still intact. Links, a FIFO and
 * /dev/full produce the failures, so the tests need a Linux-like system.
 */
#include "CliRunner.h"

#include "TestFiles.h"
#include <QDir>
#include <QTemporaryDir>

#include <QtTest>

#include <sstream>
#include <thread>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace prelvan;

namespace {

// Sorted by name and not by number, so 10.txt would come before 2.txt in an expected list.
QStringList partFiles(const QString& dir)
{
    return QDir(dir).entryList({"*.txt"}, QDir::Files, QDir::Name);
}

} // namespace

class tst_CliSplit : public QObject {
    Q_OBJECT
private slots:
    void splitsStandardInputIntoTheOutputFolder()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("3.txt"), "earlier run");
        // With size 0 the line A fills part 1, but the empty line does not close part 2 and B
        // joins it. Line feeds become CR LF, the last line gains an end it did not have, and the
        // byte C0, not valid UTF-8 by itself, passes unchanged.
        const CliResult r =
            runCliWith({"split", "--size", "0", "--output-dir", dir.path().toStdString()}, "A\n\nB\xC0");
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err, std::string());
        QCOMPARE(partFiles(dir.path()), (QStringList{"1.txt", "2.txt", "3.txt"}));
        QCOMPARE(readFile(dir.filePath("1.txt")), QByteArray("A\r\n"));
        QCOMPARE(readFile(dir.filePath("2.txt")), QByteArray("\r\nB\xC0\r\n"));
        // Two parts are written, so a 3.txt from an earlier run is neither replaced nor removed.
        QCOMPARE(readFile(dir.filePath("3.txt")), QByteArray("earlier run"));
    }

    void readsAFileNamedBeforeOrAfterTheOptions()
    {
        QTemporaryDir dir;
        const QByteArray a(600, 'a'), b(600, 'b');
        writeFile(dir.filePath("prog.nc"), a + "\r\n" + b + "\r\n");
        const std::string out = dir.filePath("parts").toStdString();
        QVERIFY(QDir(dir.path()).mkdir("parts"));
        // Here the input comes before the options and the size is joined with "=". Both lines, 602
        // bytes each with their ends, fit into one part at size 1.
        const CliResult r =
            runCliWith({"split", dir.filePath("prog.nc").toStdString(), "--size=1", "--output-dir", out});
        QCOMPARE(r.code, 0);
        QCOMPARE(readFile(dir.filePath("parts/1.txt")), a + "\r\n" + b + "\r\n");
        QVERIFY(!QFile::exists(dir.filePath("parts/2.txt")));
    }

    // Without a folder the parts went to the current folder and replaced whatever was named 1.txt ...
    void outputFolderIsRequired()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("1.txt"), "user's file");
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        const CliResult r = runCliWith({"split", "--size", "1", "1.txt"});
        // Restored before the checks: a failing QCOMPARE returns at once and would leave the
        // process in a folder about to be deleted.
        QDir::setCurrent(previous);
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.find("--output-dir") != std::string::npos, r.err.c_str());
        QCOMPARE(readFile(dir.filePath("1.txt")), QByteArray("user's file"));
    }

    // `split --size 1 1.txt` in the output folder destroyed its own input.
    void inputThatIsOneOfItsPartsIsRefused_data()
    {
        QTest::addColumn<QString>("input");    // the input file, relative to the folder
        QTest::addColumn<QString>("partLink"); // a part file made a link to the input, if any
        QTest::addColumn<int>("code");
        QTest::newRow("input is 1.txt") << "parts/1.txt"
                                        << "" << 1;
        // The input must be recognised as the same file, not by comparing the text of the paths.
        QTest::newRow("input is 2.txt, spelled with ..") << "parts/../parts/2.txt"
                                                         << "" << 1;
        QTest::newRow("part 2.txt is a symbolic link to the input") << "prog.nc"
                                                                    << "symlink" << 1;
        // A hard link has a path of its own that resolves to nothing else, so resolving links
        // would not reveal it.
        QTest::newRow("part 1.txt is a hard link to the input") << "prog.nc"
                                                                << "hardlink" << 1;
        // Lying in the output folder under a part's name is no reason to refuse when no part of
        // that number is written.
        QTest::newRow("input is 9.txt, beyond the parts written") << "parts/9.txt"
                                                                  << "" << 0;
    }
    void inputThatIsOneOfItsPartsIsRefused()
    {
        QFETCH(QString, input);
        QFETCH(QString, partLink);
        QFETCH(int, code);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("parts"));
        // The two long lines fill 1.txt at size 1 and the short third line goes to 2.txt, which
        // the rows about 2.txt need.
        const QByteArray program = QByteArray(600, 'a') + "\r\n" + QByteArray(600, 'b') + "\r\n" + "C\r\n";
        const QString inputPath = QDir::cleanPath(dir.filePath(input));
        writeFile(inputPath, program);
        if (partLink == "symlink")
            QVERIFY(QFile::link(inputPath, dir.filePath("parts/2.txt")));
        // QFile::link makes symbolic links on Unix, so the hard link takes the system call.
        if (partLink == "hardlink")
            QCOMPARE(::link(QFile::encodeName(inputPath).constData(),
                            QFile::encodeName(dir.filePath("parts/1.txt")).constData()),
                     0);
        const CliResult r =
            runCliWith({"split", "--size", "1", "--output-dir", dir.filePath("parts").toStdString(),
                        dir.filePath(input).toStdString()});
        QCOMPARE(r.code, code);
        // The content is compared as well as the code, since a refusal that came after writing
        // began would be too late.
        QCOMPARE(readFile(inputPath), program);
        if (code != 0)
            QVERIFY2(r.err.find("would overwrite") != std::string::npos, r.err.c_str());
    }

    void partWriteFailureGivesTheSystemsReason()
    {
        QTemporaryDir dir;
        // Writing to /dev/full fails with "No space left on device", and the link puts it where
        // part 1 goes.
        QVERIFY(QFile::link("/dev/full", dir.filePath("1.txt")));
        const CliResult r =
            runCliWith({"split", "--size", "0", "--output-dir", dir.path().toStdString()}, "A\n");
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.find("1.txt: No space left on device") != std::string::npos, r.err.c_str());
    }

    // A split reads its input in steps and writes parts as it goes: input that fails half way
    // (here: passes the size limit, from a FIFO that has no size) leaves no part and no
    // temporary file behind.
    void inputThatFailsHalfWayWritesNothing()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath("in.fifo");
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        ::signal(SIGPIPE, SIG_IGN);
        // Opening a FIFO for writing blocks until a reader opens it, so the writer needs its own
        // thread. With SIGPIPE ignored, a write after the reader has gone returns an error and
        // does not kill the test process.
        std::thread writer([&] {
            QFile file(fifo);
            if (!file.open(QIODevice::WriteOnly))
                return;
            // 3 bytes times 1,048,576 make 3,145,728, over three times the limit set below, so the
            // input passes it with parts already due at size 100.
            const QByteArray lines = QByteArray("A\r\n").repeated(1 << 20);
            file.write(lines); // stops with an error once the reader has gone
        });
        qputenv("PRELVAN_MAX_TEXT_BYTES", "1000000");
        const CliResult r = runCliWith(
            {"split", "--size", "100", "--output-dir", dir.path().toStdString(), fifo.toStdString()});
        // The variable belongs to the whole process and would limit the tests that follow.
        qunsetenv("PRELVAN_MAX_TEXT_BYTES");
        writer.join();
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.find("1000000") != std::string::npos, r.err.c_str());
        // Hidden would show a temporary file with a leading dot; System is needed for the FIFO
        // itself to be listed.
        QCOMPARE(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{"in.fifo"});
    }

    void emptyInputWritesNothing()
    {
        QTemporaryDir dir;
        const CliResult r =
            runCliWith({"split", "--size", "700", "--output-dir", dir.path().toStdString()}, "");
        // Empty input counts as a failed run, code 1, and not as a usage error, code 2.
        QCOMPARE(r.code, 1);
        QCOMPARE(QString::fromStdString(r.err),
                 QString(" Ошибка в редакторе: Возможно в поле редактирования пусто или одни пробелы\n"));
        QVERIFY(partFiles(dir.path()).isEmpty());
    }

    void badSizesAreUsageErrors_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("mentions");
        QTest::newRow("letters") << "abc"
                                 << "whole number";
        QTest::newRow("fraction") << "1.5"
                                  << "whole number";
        QTest::newRow("empty") << ""
                               << "whole number";
        // This row and the next lie one step outside the range 0 to 2248673. Both expect the upper
        // bound in the message, even for a value that is too small.
        QTest::newRow("below 0") << "-1"
                                 << "2248673";
        QTest::newRow("above the largest") << "2248674"
                                           << "2248673";
    }
    void badSizesAreUsageErrors()
    {
        QFETCH(QString, size);
        QFETCH(QString, mentions);
        QTemporaryDir dir;
        const CliResult r = runCliWith(
            {"split", "--size", size.toStdString(), "--output-dir", dir.path().toStdString()}, "N1\n");
        QCOMPARE(r.code, 2);
        QVERIFY2(QString::fromStdString(r.err).contains(mentions), r.err.c_str());
        QVERIFY(partFiles(dir.path()).isEmpty());
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no size") << QStringList{"split"};
        QTest::newRow("size without value") << QStringList{"split", "--size"};
        QTest::newRow("unknown option") << QStringList{"split", "--size", "1", "--parts", "3"};
        QTest::newRow("two inputs") << QStringList{"split", "--size", "1", "a.nc", "b.nc"};
        QTest::newRow("unreadable input") << QStringList{"split", "--size", "1", "/nonexistent/prog.nc"};
    }
    void usageErrors()
    {
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        std::vector<std::string> argv;
        for (const QString& a : args)
            argv.push_back(a.toStdString());
        // The folder's path is known only at run time, so it is added here and not in the rows.
        argv.insert(argv.end(), {"--output-dir", dir.path().toStdString()});
        const CliResult r = runCliWith(argv, "N1\n");
        QCOMPARE(r.code, 2);
        QVERIFY(!r.err.empty());
        QVERIFY(partFiles(dir.path()).isEmpty());
    }

    void unwritableFolderNamesThePart()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("file.txt"), "x");
        // The parent is a regular file, so the folder can be neither found nor created, even by a
        // user whom permission bits would not stop.
        const QString folder = dir.filePath("file.txt/sub");
        const CliResult r =
            runCliWith({"split", "--size", "0", "--output-dir", folder.toStdString()}, "A\nB\n");
        QCOMPARE(r.code, 1);
        QVERIFY2(QString::fromStdString(r.err).contains(QDir::toNativeSeparators(folder + "/1.txt")),
                 r.err.c_str());
    }
};

QTEST_APPLESS_MAIN(tst_CliSplit)
#include "tst_CliSplit.moc"

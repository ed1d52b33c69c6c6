#include "CliRunner.h"

#include "TestFiles.h"
#include <QDir>
#include <QTemporaryDir>

#include <QtTest>

#include <sstream>

using namespace prelvan;

namespace {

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
        const CliResult r =
            runCliWith({"split", "--size", "0", "--output-dir", dir.path().toStdString()}, "A\n\nB\xC0");
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err, std::string());
        QCOMPARE(partFiles(dir.path()), (QStringList{"1.txt", "2.txt", "3.txt"}));
        QCOMPARE(readFile(dir.filePath("1.txt")), QByteArray("A\r\n"));
        QCOMPARE(readFile(dir.filePath("2.txt")), QByteArray("\r\nB\xC0\r\n"));
        QCOMPARE(readFile(dir.filePath("3.txt")), QByteArray("earlier run"));
    }

    void readsAFileAndWritesIntoTheCurrentFolderByDefault()
    {
        QTemporaryDir dir;
        const QByteArray a(600, 'a'), b(600, 'b');
        writeFile(dir.filePath("prog.nc"), a + "\r\n" + b + "\r\n");
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        const CliResult r = runCliWith({"split", "prog.nc", "--size", "1"});
        QDir::setCurrent(previous);
        QCOMPARE(r.code, 0);
        QCOMPARE(readFile(dir.filePath("1.txt")), a + "\r\n" + b + "\r\n");
        QVERIFY(!QFile::exists(dir.filePath("2.txt")));
    }

    void emptyInputWritesNothing()
    {
        QTemporaryDir dir;
        const CliResult r =
            runCliWith({"split", "--size", "700", "--output-dir", dir.path().toStdString()}, "");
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
        const QString folder = dir.filePath("file.txt/sub");
        const CliResult r =
            runCliWith({"split", "--size", "0", "--output-dir", folder.toStdString()}, "A\nB\n");
        QCOMPARE(r.code, 1);
        QVERIFY2(QString::fromStdString(r.err).contains(QDir::toNativeSeparators(folder + "/1.txt")),
                 r.err.c_str());
    }

    void helpDescribesSplit()
    {
        const CliResult r = runCliWith({"--help"});
        QCOMPARE(r.code, 0);
        for (const char* word : {"split --size KB", "--output-dir DIR", "955"})
            QVERIFY2(r.out.find(word) != std::string::npos, word);
    }
};

QTEST_APPLESS_MAIN(tst_CliSplit)
#include "tst_CliSplit.moc"

/*
 * Checks that a command which runs out of memory says so, returns 1 and leaves the output as it
 * was. The global operator new is replaced for the whole test program, and while gLargestAllowed
 * is set, a request above it throws std::bad_alloc. The test sets the limit around the one runCli
 * call and clears it before looking at the results.
 */
#include "TestFiles.h"
#include "cli/Cli.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <new>
#include <sstream>

// An allocator with a limit: while armed, any single request above it fails as a full memory would.
namespace {
std::size_t gLargestAllowed = 0; // 0: no limit
}

void* operator new(std::size_t size)
{
    // Looks at one request and keeps no total, so small allocations still work while the error is
    // being reported.
    if (gLargestAllowed != 0 && size > gLargestAllowed)
        throw std::bad_alloc();
    // malloc(0) may return null, which would pass for a failure here, so an empty request asks for
    // one byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

class tst_CliMemory : public QObject {
    Q_OBJECT
private slots:
    void runningOutOfMemoryIsReportedAndWritesNothing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("process") << QStringList{"process", "-o", "OUT"};
        QTest::newRow("split") << QStringList{"split", "--size", "100000", "--output-dir", "DIR"};
    }
    void runningOutOfMemoryIsReportedAndWritesNothing()
    {
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        writeFile(dir.filePath("OUT"), "old");
        std::vector<std::string> argv;
        for (const QString& a : args)
            argv.push_back((a == "OUT" || a == "DIR") ? dir.filePath(a == "OUT" ? "OUT" : "").toStdString()
                                                      : a.toStdString());
        std::istringstream in(std::string(4 << 20, '\n')); // 4 MB of empty lines
        std::ostringstream out, err;
        // Set after the input stream is built, whose own 4,194,304 bytes would already break this
        // limit of 1,048,576.
        gLargestAllowed = 1 << 20;
        const int code = prelvan::cli::runCli(argv, {in, out, err});
        gLargestAllowed = 0;
        QCOMPARE(code, 1);
        QVERIFY2(err.str().find("not enough memory") != std::string::npos, err.str().c_str());
        QCOMPARE(readFile(dir.filePath("OUT")), QByteArray("old"));
        QVERIFY(!QFile::exists(dir.filePath("1.txt")));
    }
};

QTEST_APPLESS_MAIN(tst_CliMemory)
#include "tst_CliMemory.moc"

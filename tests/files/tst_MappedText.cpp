#include "files/MappedText.h"

#include "TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace prelvan;

namespace {

FilePath pathOf(const QString& name)
{
    return FilePath(QFile::encodeName(name).toStdString());
}

// Three pages and a bit of a program, so that a cut leaves whole pages past the new end.
QByteArray threePagesAndABit()
{
    QByteArray text;
    for (int n = 1; text.size() < 3 * 4096 + 100; ++n)
        text += "N" + QByteArray::number(n) + " G01 X1.5 Y-2\r\n";
    return text;
}

// The sum of a text's bytes, read on the calling thread.
long long sumOf(std::string_view text)
{
    long long sum = 0;
    for (const char c : text)
        sum += static_cast<unsigned char>(c);
    return sum;
}

long long sumOf(const QByteArray& text)
{
    return sumOf(std::string_view(text.constData(), std::size_t(text.size())));
}

} // namespace

class tst_MappedText : public QObject {
    Q_OBJECT
private slots:
    void readsWhatTheFileHolds_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("mapped");
        QTest::newRow("regular file is mapped") << "program" << true;
        QTest::newRow("empty file is read") << "empty" << false;
        QTest::newRow("file without a size is read") << "/proc/self/stat" << false;
    }
    void readsWhatTheFileHolds()
    {
        QFETCH(QString, source);
        QFETCH(bool, mapped);
        QTemporaryDir dir;
        QString path = source;
        if (source == "program" || source == "empty") {
            path = dir.filePath("prog.nc");
            writeFile(path, source == "empty" ? QByteArray() : threePagesAndABit());
        }
        MappedText text;
        QVERIFY(text.open(pathOf(path)).ok);
        QCOMPARE(text.isMapped(), mapped);
        if (source != "/proc/self/stat") {
            QCOMPARE(QByteArray(text.bytes().data(), qsizetype(text.bytes().size())), readFile(path));
            // Pages let go come back as they were when read again.
            text.letGo(0, text.bytes().size() - 10);
            QCOMPARE(QByteArray(text.bytes().data(), qsizetype(text.bytes().size())), readFile(path));
        } else
            QVERIFY(text.bytes().find(' ') != std::string_view::npos);
        QVERIFY(text.unchanged().ok);
    }

    // A FIFO whose writer is gone as soon as its bytes are in: they are read from the one open (a
    // second open would wait for another writer, and the bytes be lost).
    void aFifoIsReadFromItsOneOpen()
    {
        QTemporaryDir dir;
        const QByteArray fifo = QFile::encodeName(dir.filePath("fifo"));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        const QByteArray program = "N10 G1 X1\r\nN20 X2\r\n";
        for (int round = 0; round < 400; ++round) {
            std::thread writer([&] {
                const int fd = ::open(fifo.constData(), O_WRONLY);
                if (fd >= 0) {
                    [[maybe_unused]] const ssize_t wrote =
                        ::write(fd, program.constData(), std::size_t(program.size()));
                    ::close(fd);
                }
            });
            MappedText text;
            FileResult result;
            std::atomic<bool> done{false};
            std::thread reader([&] {
                result = text.open(pathOf(QString::fromLocal8Bit(fifo)));
                done = true;
            });
            writer.join();
            // A reader still waiting for a writer is let go by one with nothing to say.
            for (int wait = 0; wait < 2000 && !done; ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (!done)
                ::close(::open(fifo.constData(), O_WRONLY | O_NONBLOCK));
            reader.join();
            QVERIFY(result.ok);
            QCOMPARE(QByteArray(text.bytes().data(), qsizetype(text.bytes().size())), program);
        }
    }

    void failuresNameTheFile()
    {
        QTemporaryDir dir;
        MappedText text;
        const FileResult missing = text.open(pathOf(dir.filePath("missing.nc")));
        QVERIFY(!missing.ok);
        QCOMPARE(missing.action, FileAction::Open);
        QCOMPARE(missing.error, ENOENT);
        QVERIFY(text.bytes().empty());
    }

    // Another program cuts the file short while it is mapped: the bytes past the new end read as
    // zeros on whatever thread reads them, and the text is reported as changed.
    void aFileCutShortReadsAsZerosAndIsReported()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("prog.nc");
        const QByteArray program = threePagesAndABit();
        writeFile(path, program);
        MappedText text;
        QVERIFY(text.open(pathOf(path)).ok);
        QVERIFY(text.isMapped());
        QCOMPARE(::truncate(QFile::encodeName(path).constData(), 4096), 0);

        long long sum = -1;
        std::thread reader([&] { sum = sumOf(text.bytes()); });
        reader.join();
        QCOMPARE(text.bytes().size(), std::size_t(program.size()));
        QCOMPARE(sum, sumOf(program.left(4096)));
        const FileResult unchanged = text.unchanged();
        QVERIFY(!unchanged.ok);
        QCOMPARE(unchanged.action, FileAction::Read);
        QCOMPARE(unchanged.problem, FileProblem::ChangedWhileRead);
        QCOMPARE(QFile::decodeName(unchanged.path.c_str()), path);
    }

    void aFileGrownOrWrittenToIsReported_data()
    {
        QTest::addColumn<bool>("grow");
        QTest::newRow("grown") << true;
        QTest::newRow("written to in place") << false;
    }
    void aFileGrownOrWrittenToIsReported()
    {
        QFETCH(bool, grow);
        QTemporaryDir dir;
        const QString path = dir.filePath("prog.nc");
        writeFile(path, threePagesAndABit());
        MappedText text;
        QVERIFY(text.open(pathOf(path)).ok);
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | (grow ? O_APPEND : 0));
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "N9 X7\r\n", 7), 7);
        // A write in the same tick of the file system's clock may leave the time as it was.
        struct timespec later[2] = {{0, UTIME_OMIT}, {0, 0}};
        ::clock_gettime(CLOCK_REALTIME, &later[1]);
        later[1].tv_sec += 5;
        QCOMPARE(::futimens(fd, later), 0);
        ::close(fd);
        QVERIFY(!text.unchanged().ok);
    }

    // A bus error that comes from no mapping of ours still ends the process.
    void otherBusErrorsStillEndTheProcess()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("prog.nc"), threePagesAndABit());
        writeFile(dir.filePath("other.nc"), threePagesAndABit());
        MappedText text;
        QVERIFY(text.open(pathOf(dir.filePath("prog.nc"))).ok); // the handler is in place from here on
        const pid_t child = ::fork();
        if (child == 0) {
            const int fd = ::open(QFile::encodeName(dir.filePath("other.nc")).constData(), O_RDWR);
            auto* other =
                static_cast<const volatile char*>(::mmap(nullptr, 3 * 4096, PROT_READ, MAP_SHARED, fd, 0));
            if (fd < 0 || other == MAP_FAILED || ::ftruncate(fd, 0) != 0)
                ::_exit(3);
            ::_exit(other[2 * 4096] == 0 ? 1 : 2);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGBUS, qPrintable(QString::number(status)));
    }
};

QTEST_APPLESS_MAIN(tst_MappedText)
#include "tst_MappedText.moc"

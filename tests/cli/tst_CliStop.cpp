/*
 * Runs the command line program as a child process, holds it in the middle of a write, sends it a
 * signal and checks what is left on disk. HeldRun prepares the folder and the FIFO that stalls the
 * child, and a test has to check held() before it calls stop(), as only then is there a child with
 * a temporary file. The tests cover signals that end a run with its temporaries removed, a hangup
 * that was ignored from the start, and SIGKILL, whose leftovers the next run to the same target
 * removes and reports.
 */
#include "CliProcess.h"
#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QStringList temporaries(const QString& folder)
{
    // QDir::Hidden lets names that start with a dot count too; a plain listing would pass over
    // them.
    return QDir(folder).entryList({"*.tmp"}, QDir::Files | QDir::Hidden);
}

// A run of prelvan-cli held mid-write: it has made its temporary file and waits. `process -o`
// waits for the rest of its input from a FIFO that this object keeps open; `split` has written
// part 1 and waits to open part 2, a FIFO without a reader.
class HeldRun {
public:
    // A failed mkfifo or a wait that runs out leaves held_ false, so the constructor reports
    // failure through held() and the test does the asserting.
    HeldRun(const QString& command, const QString& folder) : folder_(folder)
    {
        errFile_ = folder + "/err.txt";
        if (command == "process") {
            writeFile(folder + "/out.nc", "old");
            const QByteArray fifo = QFile::encodeName(folder + "/in.fifo");
            if (::mkfifo(fifo.constData(), 0600) != 0)
                return;
            child_ =
                startCli({"process", "-o", (folder + "/out.nc").toStdString(), fifo.toStdString()}, errFile_);
            // Opening succeeds once the child reads the FIFO.
            waitUntil([&] { return (input_ = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK)) >= 0; });
            // One line goes in and the write end stays open, so the child sees no end of input and
            // cannot finish. The `!` before the call matters: a plain cast to void does not quiet
            // GCC's warning about an unused result.
            if (input_ >= 0)
                (void)!::write(input_, "G1 X1\n", 6);
        } else {
            QDir(folder).mkdir("parts");
            writeFile(folder + "/prog.nc", "A\nB\nC\n");
            // The FIFO has to be in place before the child starts, or the child could create 2.txt
            // as an ordinary file and run to its end.
            if (::mkfifo(QFile::encodeName(folder + "/parts/2.txt").constData(), 0600) != 0)
                return;
            child_ = startCli({"split", "--size", "0", "--output-dir", (folder + "/parts").toStdString(),
                               (folder + "/prog.nc").toStdString()},
                              errFile_);
        }
        // Seeing the temporary file is what makes the run count as held; a signal sent earlier
        // would prove nothing about cleaning up.
        held_ = child_.pid > 0 && waitUntil([&] { return !temporaries(writtenFolder()).isEmpty(); });
    }
    // Kills and reaps a child that has not ended, so a failed assertion leaves no process behind.
    // A child marked as ended is left alone, since a pid already waited for may belong to another
    // process.
    ~HeldRun()
    {
        if (input_ >= 0)
            ::close(input_);
        if (child_.pid > 0 && !child_.ended) {
            ::kill(child_.pid, SIGKILL);
            ::waitpid(child_.pid, nullptr, 0);
        }
    }

    bool held() const { return held_; }
    QString writtenFolder() const
    {
        // Only the split branch makes the parts folder, so its presence tells which command runs
        // and where its temporaries appear.
        return QFileInfo::exists(folder_ + "/parts") ? folder_ + "/parts" : folder_;
    }
    QString err() const { return QString::fromUtf8(readFile(errFile_)); }
    // Sends the signal and waits for the end, up to `ms`.
    Child& stop(int signal, int ms = 10000)
    {
        ::kill(child_.pid, signal);
        // When `ms` runs out the child stays marked as not ended, and stop() can be called again
        // with another signal.
        waitFor(child_, ms);
        return child_;
    }

private:
    QString folder_;
    QString errFile_;
    Child child_;
    // -1 means that no write end is open, which holds throughout for `split`.
    int input_ = -1;
    bool held_ = false;
};

} // namespace

class tst_CliStop : public QObject {
    Q_OBJECT
private slots:
    void stopRemovesWhatTheRunMade_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("signal");
        for (const char* command : {"process", "split"}) {
            QTest::newRow((std::string(command) + " SIGINT").c_str()) << command << SIGINT;
            QTest::newRow((std::string(command) + " SIGTERM").c_str()) << command << SIGTERM;
            QTest::newRow((std::string(command) + " SIGHUP").c_str()) << command << SIGHUP;
        }
    }
    void stopRemovesWhatTheRunMade()
    {
        QFETCH(QString, command);
        QFETCH(int, signal);
        QTemporaryDir dir;
        HeldRun run(command, dir.path());
        QVERIFY2(run.held(), "the run never made its temporary file");
        const Child& child = run.stop(signal);
        QVERIFY(child.ended);
        // Ended by the signal itself, which a shell reports as 128 + the signal.
        QVERIFY2(WIFSIGNALED(child.status), qPrintable(run.err()));
        QCOMPARE(WTERMSIG(child.status), signal);
        QCOMPARE(temporaries(run.writtenFolder()), QStringList());
        // The listing for `split` needs QDir::System, because a FIFO is neither a regular file nor
        // a folder and would otherwise be missing from it.
        if (command == "process")
            QCOMPARE(readFile(dir.filePath("out.nc")), QByteArray("old"));
        else
            QCOMPARE(
                QDir(dir.filePath("parts")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                QStringList{"2.txt"}); // the FIFO as it was, part 1 never put in place
    }

    // nohup: a hangup ignored when the command started does not stop it.
    void signalIgnoredAtStartStaysIgnored()
    {
        QTemporaryDir dir;
        const auto previous = std::signal(SIGHUP, SIG_IGN); // the child starts with it ignored
        HeldRun run("process", dir.path());
        // An ignored signal stays ignored across exec, so the child has inherited it by now and
        // the test can take its own setting back.
        std::signal(SIGHUP, previous);
        QVERIFY2(run.held(), "the run never made its temporary file");
        // Nothing is expected to happen here, so the wait is spent in full; 300 ms keep it short.
        Child& child = run.stop(SIGHUP, 300);
        QVERIFY2(!child.ended, "a hangup ignored at the start stopped the command");
        QCOMPARE(temporaries(dir.path()).size(), 1);
        QCOMPARE(WTERMSIG(run.stop(SIGTERM).status), SIGTERM);
        QCOMPARE(temporaries(dir.path()), QStringList());
    }

    // After SIGKILL nothing can clean up: the next run to the same target does, and says so.
    void nextRunRemovesWhatAKilledRunLeft_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("process") << "process";
        QTest::newRow("split") << "split";
    }
    void nextRunRemovesWhatAKilledRunLeft()
    {
        QFETCH(QString, command);
        QTemporaryDir dir;
        QString folder;
        {
            // The inner scope destroys the held run, and with it the open end of the FIFO, before
            // the next run starts.
            HeldRun run(command, dir.path());
            QVERIFY2(run.held(), "the run never made its temporary file");
            QCOMPARE(WTERMSIG(run.stop(SIGKILL).status), SIGKILL);
            folder = run.writtenFolder();
            QCOMPARE(temporaries(folder).size(), 1);
        }
        // The next run must not stall as well: `process` gets an ordinary input file, and `split`
        // loses the FIFO in its output folder.
        if (command == "process")
            writeFile(dir.filePath("prog.nc"), "G1 X1\n");
        else
            QVERIFY(QFile::remove(dir.filePath("parts/2.txt")));
        const QString errFile = dir.filePath("err2.txt");
        Child next = command == "process"
                         ? startCli({"process", "-o", dir.filePath("out.nc").toStdString(),
                                     dir.filePath("prog.nc").toStdString()},
                                    errFile)
                         : startCli({"split", "--size", "0", "--output-dir", folder.toStdString(),
                                     dir.filePath("prog.nc").toStdString()},
                                    errFile);
        waitFor(next, 10000);
        // QFAIL returns from the test at once, so the child is ended and reaped before it.
        if (!next.ended) {
            ::kill(next.pid, SIGKILL);
            ::waitpid(next.pid, nullptr, 0);
            QFAIL("the next run did not end");
        }
        const QString err = QString::fromUtf8(readFile(errFile));
        QVERIFY2(WIFEXITED(next.status) && WEXITSTATUS(next.status) == 0, qPrintable(err));
        // The message names the output file for `process` but the folder for `split`.
        QCOMPARE(err, "prelvan-cli: removed 1 temporary file left by stopped runs: " +
                          (command == "process" ? dir.filePath("out.nc") : folder) + "\n");
        QCOMPARE(temporaries(folder), QStringList());
    }
};

QTEST_APPLESS_MAIN(tst_CliStop)
#include "tst_CliStop.moc"

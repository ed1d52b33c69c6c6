/*
 * Runs the send and receive commands against a SimulatedController at the other end of a terminal
 * line and compares bytes, exit codes and messages. The controller is started as a sink or a
 * source before the command runs, and a sink is joined before its log is read. init() points the
 * configuration folder into the temporary directory, so profiles come from there and not from the
 * user's own. The stop test uses startCli, since it needs a pid to signal; the others use
 * runCliWith.
 */
#include "CliProcess.h"
#include "CliRunner.h"
#include "SimulatedController.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <thread>

#include <termios.h>

using namespace std::chrono_literals;

namespace {

// A program with a comment in code page 1251 ("ФРЕЗА"), long enough for the controller to hold
// it a few times.
QByteArray program()
{
    QByteArray text = "%\r\n(\xD4\xD0\xC5\xC7\xC0 D10)\r\n";
    // These 3000 lines, with two before and two after them, make the 3004 lines that the messages
    // report.
    for (int n = 1; n <= 3000; ++n)
        text += "N" + QByteArray::number(n) + " G01 X" + QByteArray::number(n % 50) + ".5 F200\r\n";
    return text + "M30\r\n%\r\n";
}

QByteArray withLineEnds(QByteArray text, const QByteArray& eol)
{
    // `text` is a copy, so replacing in place leaves the caller's program as it was.
    return text.replace("\r\n", eol);
}

} // namespace

class CliTransferTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void sendsAFileByteForByte();
    void sendFaults_data();
    void sendFaults();
    void receivesIntoAFile();
    void receptionCutShortGoesBesideTheFile();
    void profileSettingsAndOverrides();
    void stopRestoresThePortAndKeepsWhatCame();

private:
    // One folder serves the whole class while init() runs before each test, so files of an earlier
    // test are still there and a test has to reset those it checks.
    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.path() + "/" + name; }
};

void CliTransferTest::init()
{
    QVERIFY(dir_.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.path() + "/config"));
}

void CliTransferTest::sendsAFileByteForByte()
{
    SimulatedController controller;
    QVERIFY(controller.ok());
    writeFile(path("prog.nc"), program());
    // Five NUL bytes, the program with each CR LF sent as CR CR LF, and three NUL bytes. That is 8
    // bytes and one more for each of 3004 lines, 3012 beyond the program's own size.
    const QByteArray expected = QByteArray(5, '\0') + withLineEnds(program(), "\r\r\n") + QByteArray(3, '\0');
    controller.startSink(std::size_t(expected.size()), {});
    const CliResult run = runCliWith({"send", "--port", controller.port(), "--eol", "crcrlf", "--leader", "5",
                                      "--trailer", "3", "--quiet", path("prog.nc").toStdString()});
    controller.join();
    QCOMPARE(run.code, 0);
    QCOMPARE(QByteArray::fromStdString(controller.log().received), expected);
    // Without a pause the long program would not have put the flow control to work.
    QVERIFY(controller.log().pauses > 0);
    // The time taken varies, so the pattern leaves it open and pins the line and byte counts.
    const QRegularExpression done(
        QString("^prelvan-cli: sent: 3004 lines, %1 bytes in \\d+:\\d\\d\n$").arg(expected.size()));
    QVERIFY2(done.match(QString::fromStdString(run.err)).hasMatch(), run.err.c_str());
}

void CliTransferTest::sendFaults_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("7 bits and a Cyrillic comment")
        << QStringList{"--data-bits", "7"} << 1
        << "prelvan-cli: line 2: the character 'Ф' cannot be sent with 7 data bits\n";
    QTest::newRow("a port that does not exist") << QStringList{"--port", "/dev/ttyUSB-none"} << 2
                                                << "prelvan-cli: cannot open port /dev/ttyUSB-none: "
                                                   "no such device (No such file or directory)\n";
    QTest::newRow("an unknown profile")
        << QStringList{"--profile", "Нет такого"} << 2
        << "prelvan-cli: profile 'Нет такого' not found in " + dir_.path() + "/config/Prelvan/machines.ini\n";
    QTest::newRow("no port") << QStringList{"--port", ""} << 2
                             << "prelvan-cli send: no port: give --port DEVICE, or a --profile that has one\n"
                                "Try 'prelvan-cli --help'.\n";
    QTest::newRow("a rate that is not standard") << QStringList{"--baud", "9601"} << 2
                                                 << "prelvan-cli send: --baud takes one of 110, 300, 600, "
                                                    "1200, 2400, 4800, 9600, 19200, 38400, 57600, "
                                                    "115200, not '9601'\nTry 'prelvan-cli --help'.\n";
}

void CliTransferTest::sendFaults()
{
    QFETCH(QStringList, options);
    QFETCH(int, code);
    QFETCH(QString, message);
    SimulatedController controller;
    QVERIFY(controller.ok());
    writeFile(path("prog.nc"), program());
    // The controller's port comes first and the row's options follow, so a row with its own --port
    // replaces it: the last value wins.
    std::vector<std::string> args{"send", "--port", controller.port()};
    for (const QString& option : options)
        args.push_back(option.toStdString());
    args.push_back(path("prog.nc").toStdString());
    const CliResult run = runCliWith(args);
    QCOMPARE(QString::fromStdString(run.err), message);
    QCOMPARE(run.code, code);
    // Stray bytes get a moment to arrive before the count, which must be zero because each fault
    // has to stop the command before it sends.
    std::this_thread::sleep_for(20ms);
    QCOMPARE(controller.receivedSoFar(), std::size_t(0));
}

void CliTransferTest::receivesIntoAFile()
{
    SimulatedController controller;
    QVERIFY(controller.ok());
    writeFile(path("in.nc"), "old");
    // The NUL bytes and the control bytes around the program must not reach the file, and each LF
    // has to be stored as CR LF, so that the file equals program().
    controller.startSource(
        (QByteArray(30, '\0') + "\x12" + withLineEnds(program(), "\n") + "\x14").toStdString(), 200);
    const CliResult run =
        runCliWith({"receive", "--port", controller.port(), "--quiet", "-o", path("in.nc").toStdString()});
    QCOMPARE(run.code, 0);
    QCOMPARE(readFile(path("in.nc")), program());
    // Bytes are counted as they came over the line: LF instead of CR LF saves one for each of 3004
    // lines, while 30 NUL bytes and two control bytes add 32.
    QCOMPARE(
        QString::fromStdString(run.err),
        QString("prelvan-cli: program received: 3004 lines, %1 bytes\n").arg(program().size() - 3004 + 32));
}

void CliTransferTest::receptionCutShortGoesBesideTheFile()
{
    // The first pass leaves the line open and silent until --idle ends the wait; the second closes
    // it under the running command.
    for (const bool lose : {false, true}) {
        SimulatedController controller;
        QVERIFY(controller.ok());
        writeFile(path("in.nc"), "old");
        // The file left by the first pass must not be taken for the result of the second.
        QFile::remove(path("in.nc.partial"));
        controller.startSource("%\nN1 X1\nN2 X2\n");
        std::thread closer;
        if (lose)
            closer = std::thread([&controller] {
                // 14 is the length of the source text: 2 bytes for the % line and 6 for each of
                // the other two.
                while (controller.writtenSoFar() < 14)
                    std::this_thread::sleep_for(1ms);
                // Written does not mean read yet, so the command gets time to take the bytes
                // before the line goes away.
                std::this_thread::sleep_for(50ms);
                controller.closeLine();
            });
        const CliResult run = runCliWith({"receive", "--port", controller.port(), "--idle", "1", "--quiet",
                                          "-o", path("in.nc").toStdString()});
        // Joined before the first check, as a failing QCOMPARE returns from the test and
        // destroying a joinable std::thread terminates the process.
        if (closer.joinable())
            closer.join();
        QCOMPARE(run.code, 1);
        QCOMPARE(readFile(path("in.nc")), QByteArray("old"));
        QCOMPARE(readFile(path("in.nc.partial")), QByteArray("%\r\nN1 X1\r\nN2 X2\r\n"));
        const QString err = QString::fromStdString(run.err);
        QVERIFY2(err.contains(lose ? "went away during the reception"
                                   : "the machine fell silent before the end of the program"),
                 qPrintable(err));
        QVERIFY2(err.endsWith("what was received is saved in " + path("in.nc.partial") + "\n"),
                 qPrintable(err));
    }
}

void CliTransferTest::profileSettingsAndOverrides()
{
    SimulatedController controller;
    QVERIFY(controller.ok());
    QDir().mkpath(dir_.path() + "/config/Prelvan");
    // The port comes from the profile too, as the command below gives none. The leader text is
    // written to the file as a backslash escape, and the sink must get the single byte it stands
    // for.
    writeFile(path("config/Prelvan/machines.ini"),
              "[Маяк-600, цех 2]\nport = " + QByteArray::fromStdString(controller.port()) +
                  "\neol = cr\nleader = 4\nleader-text = %\\x12\n"
                  "\n[Сломан]\nbaud = много\n");
    writeFile(path("prog.nc"), "N1 X1\r\nN2 X2\r\n");
    // The profile's line end and leader text; the option's leader count over the profile's.
    const QByteArray expected = QByteArray(2, '\0') + "%\x12N1 X1\rN2 X2\r";
    controller.startSink(std::size_t(expected.size()), {});
    const CliResult run = runCliWith(
        {"send", "--profile", "Маяк-600, цех 2", "--leader", "2", "--quiet", path("prog.nc").toStdString()});
    controller.join();
    QCOMPARE(run.code, 0);
    QCOMPARE(QByteArray::fromStdString(controller.log().received), expected);
    QVERIFY2(QString::fromStdString(run.err).startsWith(
                 "prelvan-cli: " + path("config/Prelvan/machines.ini") +
                 ", line 8: profile 'Сломан': the value 'много' does not suit 'baud': profile skipped\n"),
             run.err.c_str());
}

void CliTransferTest::stopRestoresThePortAndKeepsWhatCame()
{
    SimulatedController controller;
    QVERIFY(controller.ok());
    // A rate set before the start gives the command something to put back; settings it left behind
    // would show in the comparison at the end.
    termios before{};
    tcgetattr(controller.terminal(), &before);
    cfsetspeed(&before, B2400);
    tcsetattr(controller.terminal(), TCSANOW, &before);
    const std::string sent = "%\nN1 X1\n";
    controller.startSource(sent);
    Child child =
        startCli({"receive", "--port", controller.port(), "--quiet", "-o", path("stopped.nc").toStdString()},
                 path("err.txt"));
    QVERIFY(child.pid > 0);
    // Held mid-reception: the port is open (taken for itself) and the bytes have come.
    QVERIFY(waitUntil([&] { return controller.writtenSoFar() == sent.size(); }));
    // The controller has written the bytes, but the child may not have read them yet.
    std::this_thread::sleep_for(200ms);
    ::kill(child.pid, SIGINT);
    waitFor(child, 10000);
    QVERIFY(child.ended);
    QVERIFY(WIFEXITED(child.status));
    // Here the command exits by itself with 128 + 2 = 130, unlike the held `process` and `split`
    // runs, which end by the signal.
    QCOMPARE(WEXITSTATUS(child.status), 128 + SIGINT);
    QCOMPARE(readFile(path("stopped.nc.partial")), QByteArray("%\r\nN1 X1\r\n"));
    QVERIFY(!QFile::exists(path("stopped.nc")));
    termios after{};
    tcgetattr(controller.terminal(), &after);
    QCOMPARE(cfgetospeed(&after), speed_t(B2400));
    QCOMPARE(after.c_cflag, before.c_cflag);
    // The count is of bytes received, 2 + 6 = 8, although the saved file has CR LF and is 10 bytes
    // long.
    QVERIFY(QString::fromUtf8(readFile(path("err.txt")))
                .contains("reception cancelled: received 2 lines, 8 bytes"));
}

QTEST_GUILESS_MAIN(CliTransferTest)
#include "tst_CliTransfer.moc"

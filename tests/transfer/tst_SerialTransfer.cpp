/*
 * Runs SendJob and ReceiveJob against a simulated controller on the other end of a
 * pseudo-terminal. A job's run() blocks the test's thread until the transfer ends, so the
 * controller's sink or source works beside it, and cancelling or closing the line comes from a
 * progress callback or a helper thread. The tests compare the bytes that crossed the line, how the
 * job ended, its progress counts and the sentences the command line makes of them. A sink is
 * started before run(), and its log is read only after the controller has been joined.
 */
#include "cli/CliTexts.h"
#include "transfer/ReceiveJob.h"
#include "transfer/SendJob.h"
#include "transfer/SerialPort.h"

#include "SimulatedController.h"

#include <QtTest>

#include <chrono>
#include <mutex>
#include <thread>

#include <termios.h>

using namespace prelvan::transfer;
using namespace std::chrono_literals;

namespace {

// Settings not named here keep their defaults. Tests that need another value, such as 7 data bits,
// change the returned copy.
PortSettings portOf(const SimulatedController& controller, FlowControl flow = FlowControl::XonXoff)
{
    PortSettings settings;
    settings.device = controller.port();
    settings.baud = 9600;
    settings.flow = flow;
    return settings;
}

// A program of `lines` lines with a comment in code page 1251 ("ФРЕЗА") and mixed line breaks.
std::string programOf(int lines)
{
    // Four lines come on top of the numbered ones: the opening percent, the comment, M30 and the
    // closing percent. programOf(2000) therefore has 2004 lines, a total one test checks by
    // number. The last line has no break of its own.
    std::string text = "%\r\n(\xD4\xD0\xC5\xC7\xC0 D10)\n";
    for (int n = 1; n <= lines; ++n) {
        text.append("N").append(std::to_string(n)).append(" G01 X").append(std::to_string(n % 97));
        text.append(".5 Y-2 F300");
        text += n % 3 == 0 ? "\r" : "\r\n";
    }
    return text + "M30\r\n%";
}

// The program's lines each ended with `eol`, as the controller must see them.
std::string framed(std::string_view text, std::string_view eol)
{
    std::string out;
    std::size_t at = 0;
    // An unfinished last line gets its `eol` too, while a break at the very end adds no empty
    // line. "A\r\nB" framed with "\n" gives "A\nB\n".
    while (at < text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos)
            end = text.size();
        out.append(text.substr(at, end - at));
        out.append(eol);
        // CR LF counts as one break and is stepped over by 2; a lone CR or LF by 1. At the end of
        // the text the step goes past the size, which ends the loop.
        at = end + (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n'
                        ? 2
                        : 1);
    }
    return out;
}

// Compares the four flag words and both speeds, which is where a port set up for a transfer would
// differ. The control characters in c_cc take no part.
bool sameSettings(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && cfgetospeed(&a) == cfgetospeed(&b);
}

termios settingsOf(int fd)
{
    termios now{};
    tcgetattr(fd, &now);
    return now;
}

// The send's reports, kept for the test's thread.
struct SendLog {
    // Guards `reports`, so that add() and firstPause() may be called from different threads.
    std::mutex mutex;
    std::vector<SendProgress> reports;
    void add(const SendProgress& p)
    {
        std::lock_guard lock(mutex);
        reports.push_back(p);
    }
    // Returns a copy, which stays valid after the lock is released even if the vector grows.
    // Nothing is returned if no report had that pause.
    std::optional<SendProgress> firstPause(SendPause pause)
    {
        std::lock_guard lock(mutex);
        for (const SendProgress& p : reports)
            if (p.pause == pause)
                return p;
        return std::nullopt;
    }
};

} // namespace

class SerialTransferTest : public QObject {
    Q_OBJECT

private slots:
    void sendsEveryByteUnderXonXoff_data();
    void sendsEveryByteUnderXonXoff();
    void xoffHoldsTheSendUntilXon();
    void cancelEndsAHeldSendAndRestoresThePort();
    void lineClosedMidSendSaysHowFarItGot();
    void sevenBitsRefuseBeforeSending();
    void portThatCannotBeOpened();
    void receivesAndCleansTheProgram_data();
    void receivesAndCleansTheProgram();
    void cancelAndLostLineKeepWhatCame();
};

void SerialTransferTest::sendsEveryByteUnderXonXoff_data()
{
    QTest::addColumn<int>("lineEnd");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("lineDelay");
    // The columns are plain ints, so the enums are cast here and cast back in the test.
    QTest::newRow("crlf, now") << int(LineEnd::CrLf) << int(StartMode::Now) << 0;
    QTest::newRow("lf, after xon") << int(LineEnd::Lf) << int(StartMode::AfterXon) << 0;
    QTest::newRow("cr, after a delay") << int(LineEnd::Cr) << int(StartMode::AfterDelay) << 0;
    QTest::newRow("cr cr lf, line delay") << int(LineEnd::CrCrLf) << int(StartMode::Now) << 1;
}

// Framing, code page 1251 and pacing: the controller sees exactly the framed program.
void SerialTransferTest::sendsEveryByteUnderXonXoff()
{
    QFETCH(int, lineEnd);
    QFETCH(int, start);
    QFETCH(int, lineDelay);
    SimulatedController controller;
    QVERIFY(controller.ok());
    Framing framing;
    framing.lineEnd = LineEnd(lineEnd);
    framing.start = StartMode(start);
    framing.startDelayMs = 20;
    framing.lineDelayMs = unsigned(lineDelay);
    framing.leaderNuls = 10;
    // The doubled backslash leaves an escape written out as text; the framing has to turn it into
    // the single byte 0x12 that `expected` holds.
    framing.leaderText = "%\\x12";
    framing.trailerText = "\\x14";
    framing.trailerNuls = 5;
    // A delay after each line adds up, so that row sends 60 lines where the others send 2000.
    const std::string program = programOf(lineDelay > 0 ? 60 : 2000);
    const std::string eol(lineEndBytes(framing.lineEnd));
    // The order is mirrored around the program: NULs then text before it, text then NULs after it.
    // The NULs are built by count because a string literal would end at the first one.
    const std::string expected =
        std::string(10, '\0') + "%\x12" + framed(program, eol) + "\x14" + std::string(5, '\0');

    SimulatedController::Pacing pacing;
    // A send that starts after XON would wait forever if the controller didn't offer one first.
    pacing.xonFirst = framing.start == StartMode::AfterXon;
    controller.startSink(expected.size(), pacing);
    SendJob job(portOf(controller), framing, program);
    const SendResult result = job.run();
    // The sink's thread has to finish before its log is compared, as the last bytes may still be
    // on their way when run() returns.
    controller.join();

    QCOMPARE(int(result.end), int(SendEnd::Done));
    const auto log = controller.log();
    QCOMPARE(log.received.size(), expected.size());
    QCOMPARE(QByteArray::fromStdString(log.received), QByteArray::fromStdString(expected));
    QCOMPARE(result.progress.bytes, std::uint64_t(expected.size()));
    // The total counts leader, trailer and line ends as framed, not the size of the program handed
    // in.
    QCOMPARE(result.progress.totalBytes, std::uint64_t(expected.size()));
    QCOMPARE(result.progress.line, result.progress.totalLines);
    // Only the long programs are expected to make the controller hold the send.
    if (lineDelay == 0)
        QVERIFY2(log.pauses > 0, "the controller never had to hold the send");
}

// Held for a while: the send says it is paused, nothing beyond the bytes it had written by then
// arrives, and it completes after the XON.
void SerialTransferTest::xoffHoldsTheSendUntilXon()
{
    SimulatedController controller;
    QVERIFY(controller.ok());
    // Longer than the pseudo-terminal's buffer, so that the XOFF comes mid-send.
    const std::string program = programOf(5000);
    const std::string expected = framed(program, "\r\n");
    SimulatedController::Pacing pacing;
    pacing.firstHold = 300ms;
    controller.startSink(expected.size(), pacing);
    SendLog log;
    SendJob job(portOf(controller), {}, program);
    // With no interval between reports, the pause is logged as it begins, with the byte count that
    // is compared below.
    job.setProgressInterval(0ms);
    job.onProgress([&log](const SendProgress& p) { log.add(p); });
    const auto started = std::chrono::steady_clock::now();
    const SendResult result = job.run();
    controller.join();

    QCOMPARE(int(result.end), int(SendEnd::Done));
    // The send can't have finished sooner than the controller's hold lasted; otherwise it would
    // have written through the XOFF.
    QVERIFY(std::chrono::steady_clock::now() - started >= 300ms);
    const auto paused = log.firstPause(SendPause::Xoff);
    QVERIFY(paused.has_value());
    const auto sink = controller.log();
    // What the controller had received when it sent its first XON equals what the job had counted
    // when it reported the pause, so no byte slipped out in between.
    QCOMPARE(sink.receivedAtFirstXon, std::size_t(paused->bytes));
    QCOMPARE(QByteArray::fromStdString(sink.received), QByteArray::fromStdString(expected));
    QVERIFY(prelvan::cli::sendProgressText(*paused).find("paused: the machine is not ready (XOFF)") !=
            std::string::npos);
}

void SerialTransferTest::cancelEndsAHeldSendAndRestoresThePort()
{
    SimulatedController controller;
    QVERIFY(controller.ok());
    termios before = settingsOf(controller.terminal());
    // 1200 baud differs from the 9600 the job asks for, so a port left as the job set it would
    // show in the final comparison.
    cfsetspeed(&before, B1200);
    tcsetattr(controller.terminal(), TCSANOW, &before);
    // Read back because tcsetattr succeeds even if only part of the request was applied; the
    // comparison needs what the port really holds.
    before = settingsOf(controller.terminal());

    SimulatedController::Pacing pacing;
    // The hold far outlasts the test, so only the cancel can end this send.
    pacing.firstHold = 1h;
    controller.startSink(SIZE_MAX, pacing);
    SendLog log;
    const std::string program = programOf(2000);
    SendJob job(portOf(controller), {}, program);
    job.setProgressInterval(0ms);
    // The cancel comes from inside the job's own callback, while run() is still active, and may be
    // repeated with each further XOFF report.
    job.onProgress([&log, &job](const SendProgress& p) {
        log.add(p);
        if (p.pause == SendPause::Xoff)
            job.cancel();
    });
    const SendResult result = job.run();
    // The sink was told to expect SIZE_MAX bytes and would never be satisfied, so it is stopped
    // and not joined as in the tests above.
    controller.stop();

    QCOMPARE(int(result.end), int(SendEnd::Cancelled));
    QVERIFY(result.progress.line < result.progress.totalLines);
    QCOMPARE(QString::fromStdString(prelvan::cli::sendResultText(result, portOf(controller))),
             QString::fromStdString("send cancelled: " + std::to_string(result.progress.line) + " of " +
                                    std::to_string(result.progress.totalLines) + " lines sent"));
    QVERIFY(sameSettings(settingsOf(controller.terminal()), before));
}

void SerialTransferTest::lineClosedMidSendSaysHowFarItGot()
{
    SimulatedController controller;
    QVERIFY(controller.ok());
    SimulatedController::Pacing pacing;
    pacing.firstHold = 1h;
    controller.startSink(SIZE_MAX, pacing);
    const std::string program = programOf(2000);
    SendJob job(portOf(controller), {}, program);
    job.setProgressInterval(0ms);
    std::thread puller;
    job.onProgress([&](const SendProgress& p) {
        // Several reports may carry the XOFF pause. The joinable() test starts the thread once, as
        // assigning to a std::thread that is still joinable terminates the program. A separate
        // thread lets the callback return, so that the send itself can notice the loss.
        if (p.pause == SendPause::Xoff && !puller.joinable())
            puller = std::thread([&] {
                controller.stop();
                controller.closeLine();
            });
    });
    const SendResult result = job.run();
    puller.join();

    QCOMPARE(int(result.end), int(SendEnd::PortLost));
    QVERIFY(result.progress.line > 0 && result.progress.line < result.progress.totalLines);
    const std::string text = prelvan::cli::sendResultText(result, portOf(controller));
    QVERIFY2(text.find("went away during the send") != std::string::npos, text.c_str());
    // 2004 is the 2000 numbered lines plus the four that programOf adds.
    QVERIFY2(text.find(std::to_string(result.progress.line) + " of 2004 lines sent") != std::string::npos,
             text.c_str());
}

void SerialTransferTest::sevenBitsRefuseBeforeSending()
{
    SimulatedController controller;
    QVERIFY(controller.ok());
    PortSettings settings = portOf(controller);
    settings.dataBits = 7;
    // "Ж" (0xC6) on the third line.
    SendJob refused(settings, {}, "%\r\nN1 G00 X0\r\n(\xC6)\r\n%\r\n");
    const SendResult result = refused.run();
    QCOMPARE(int(result.end), int(SendEnd::Refused));
    // 0xC6 has its top bit set and doesn't fit into 7 bits. The message names the line and shows
    // the character decoded from code page 1251.
    QCOMPARE(QString::fromStdString(prelvan::cli::sendResultText(result, settings)),
             QStringLiteral("line 3: the character 'Ж' cannot be sent with 7 data bits"));
    std::this_thread::sleep_for(20ms);
    QCOMPARE(controller.receivedSoFar(), std::size_t(0));

    // A plain text gets as far as the port, which keeps its 8 data bits: refused by name.
    SendJob plain(settings, {}, "%\r\nN1 G00 X0\r\n%\r\n");
    const SendResult kept = plain.run();
    QCOMPARE(int(kept.end), int(SendEnd::PortError));
    QCOMPARE(int(kept.failure.kind), int(PortFailure::Kind::SettingRefused));
    QCOMPARE(int(kept.failure.setting), int(PortSetting::DataBits));
    const std::string text = prelvan::cli::portFailureText(kept.failure);
    // Only the beginning is compared; the reason after the colon is left open.
    QVERIFY2(text.starts_with("port " + controller.port() + " refuses the setting 'data bits 7': "),
             text.c_str());
}

void SerialTransferTest::portThatCannotBeOpened()
{
    PortSettings missing;
    missing.device = "/dev/ttyUSB-missing";
    const SendResult result = SendJob(missing, {}, "%\r\n").run();
    QCOMPARE(int(result.end), int(SendEnd::PortError));
    QCOMPARE(int(result.failure.kind), int(PortFailure::Kind::Missing));
    QVERIFY(prelvan::cli::portFailureText(result.failure)
                .starts_with("cannot open port /dev/ttyUSB-missing: no such device ("));

    // This device exists and can be opened, but it isn't a terminal, which must be told apart from
    // a missing one.
    PortSettings notATerminal;
    notATerminal.device = "/dev/null";
    QCOMPARE(int(ReceiveJob(notATerminal, {}).run().failure.kind), int(PortFailure::Kind::NotASerialPort));

    // Held by another transfer.
    SimulatedController controller;
    QVERIFY(controller.ok());
    PortFailure first;
    // `held` has to live until the second job has tried the port, since it is what keeps the port
    // busy.
    const auto held = openSerialPort(portOf(controller), first);
    QVERIFY(held);
    const ReceiveResult busy = ReceiveJob(portOf(controller), {}).run();
    QCOMPARE(int(busy.end), int(ReceiveEnd::PortError));
    QCOMPARE(int(busy.failure.kind), int(PortFailure::Kind::Busy));
}

void SerialTransferTest::receivesAndCleansTheProgram_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<int>("endMark");
    QTest::addColumn<bool>("afterPercent");
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<int>("end");
    // The tape mixes CR LF, a lone LF and CR CR LF, and wraps the program in NULs and the control
    // bytes 0x12 and 0x14.
    const QByteArray tape = QByteArray(20, '\0') +
                            "\x12%\r\nN1 G00 X0 (\xD4\xD0\xC5\xC7\xC0)\nN2 M30\r\r\n%\x14" +
                            QByteArray(5, '\0');
    // Every line ends in one CR LF, including the closing percent that had no break, and CR CR LF
    // makes no empty line. The NULs and control bytes are gone, while the code page 1251 letters
    // stay as they were.
    const QByteArray clean = "%\r\nN1 G00 X0 (\xD4\xD0\xC5\xC7\xC0)\r\nN2 M30\r\n%\r\n";
    QTest::newRow("closing percent") << tape << int(ReceiveEndMark::Percent) << false << clean
                                     << int(ReceiveEnd::EndMark);
    QTest::newRow("m30 then percent")
        << tape << int(ReceiveEndMark::M30ThenPercent) << false << clean << int(ReceiveEnd::EndMark);
    // With this mark silence is the regular end, so the result is EndMark; the last row has the
    // same silence but still waits for a percent, and gets IdleBeforeEnd.
    QTest::newRow("idle end keeps all")
        << tape << int(ReceiveEndMark::Idle) << false << clean << int(ReceiveEnd::EndMark);
    QTest::newRow("text before the first percent dropped")
        << QByteArray("garbage\r\n" + tape) << int(ReceiveEndMark::Percent) << true << clean
        << int(ReceiveEnd::EndMark);
    QTest::newRow("percent before M30 does not end")
        << QByteArray("%\nN1 X1\n%\nN2 M02\n%\nN3\n") << int(ReceiveEndMark::M30ThenPercent) << false
        << QByteArray("%\r\nN1 X1\r\n%\r\nN2 M02\r\n%\r\n") << int(ReceiveEnd::EndMark);
    QTest::newRow("silence before the end")
        << QByteArray("%\r\nN1 X1\r\nN2 X2") << int(ReceiveEndMark::Percent) << false
        << QByteArray("%\r\nN1 X1\r\nN2 X2\r\n") << int(ReceiveEnd::IdleBeforeEnd);
}

void SerialTransferTest::receivesAndCleansTheProgram()
{
    QFETCH(QByteArray, sent);
    QFETCH(int, endMark);
    QFETCH(bool, afterPercent);
    QFETCH(QByteArray, program);
    QFETCH(int, end);
    SimulatedController controller;
    QVERIFY(controller.ok());
    ReceiveOptions options;
    options.endMark = ReceiveEndMark(endMark);
    options.discardBeforePercent = afterPercent;
    // Shorter than the 250 ms the controller stays silent at first. If the time-out ran before the
    // first byte, the job would end with an empty program.
    options.idleTimeout = 150ms;
    ReceiveJob job(portOf(controller), options);
    std::atomic<bool> waiting{false};
    job.setProgressInterval(0ms);
    // Once true the flag stays true, so later reports with data can't hide that the waiting was
    // reported.
    job.onProgress([&waiting](const ReceiveProgress& p) { waiting = waiting || p.waitingForFirstByte; });
    // The controller starts late: the wait for the first byte has no time-out.
    std::thread late([&] {
        std::this_thread::sleep_for(250ms);
        controller.startSource(sent.toStdString(), 7);
    });
    const ReceiveResult result = job.run();
    // `late` is joined first, because until it is done the source may not have been started and
    // the controller would have nothing to join.
    late.join();
    controller.join();

    QCOMPARE(QByteArray::fromStdString(result.program), program);
    QCOMPARE(int(result.end), end);
    QVERIFY(waiting);
}

void SerialTransferTest::cancelAndLostLineKeepWhatCame()
{
    for (const bool lose : {false, true}) {
        SimulatedController controller;
        QVERIFY(controller.ok());
        ReceiveOptions options;
        // Silence can't end the job within the test, which leaves the cancel or the lost line as
        // the cause.
        options.idleTimeout = 1h;
        ReceiveJob job(portOf(controller), options);
        controller.startSource("%\r\nN1 X1\r\nN2 X", 64);
        std::thread ender([&] {
            // The text is 14 bytes long: 3 for the percent and its break, 7 for the second line
            // and 4 for the unfinished third.
            while (controller.writtenSoFar() < 14)
                std::this_thread::sleep_for(1ms);
            // Written isn't yet read: the delay gives the job time to take the bytes in before it
            // is ended.
            std::this_thread::sleep_for(30ms);
            if (lose)
                controller.closeLine();
            else
                job.cancel();
        });
        const ReceiveResult result = job.run();
        ender.join();
        QCOMPARE(int(result.end), int(lose ? ReceiveEnd::PortLost : ReceiveEnd::Cancelled));
        // The unfinished line is kept and closed with a line break. The program is thus 16 bytes
        // long, while the progress below counts the 14 that came over the line.
        QCOMPARE(QByteArray::fromStdString(result.program), QByteArray("%\r\nN1 X1\r\nN2 X\r\n"));
        QCOMPARE(result.progress.bytes, std::uint64_t(14));
        const std::string text = prelvan::cli::receiveResultText(result);
        QVERIFY2(text.find("3 lines, 14 bytes") != std::string::npos, text.c_str());
    }
}

QTEST_GUILESS_MAIN(SerialTransferTest)
#include "tst_SerialTransfer.moc"

/*
 * Drives the real transfer window against a simulated controller at the other end of a
 * pseudo-terminal. A test puts text in the editor, opens the window from the main window's menu
 * with the controller's port chosen, starts the controller as sink or source, and presses the
 * window's buttons. Transfers run while the event loop turns, so results are waited for, not read
 * at once. What the controller received, the window's labels and log, and the recorded dialogs
 * then show whether the transfer went as it should.
 */
#include "GuiFixture.h"
#include "SimulatedController.h"
#include "transfer/ui/MachineSettingsForm.h"
#include "transfer/ui/TransferTexts.h"
#include "transfer/ui/TransferWindow.h"
#include "widgets/WindowTexts.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <termios.h>

using namespace prelvan;

namespace transfer = prelvan::transfer;

namespace {

constexpr int kLongWait = 30000; // ms: a loaded machine with sanitizers is slow, a hang is not

// A program, its transfer window, and a controller on a pseudo-terminal at the window's port.
struct Fixture : GuiFixture {
    SimulatedController controller;

    // Asked of the app at each call and not stored, so the helpers below follow along when a test
    // restarts the program.
    TransferWindow& window() { return *app->Transfer; }
    transfer::MachineSettingsForm& settings()
    {
        return *ui<transfer::MachineSettingsForm>(window(), "settings");
    }
    QPushButton& button(const char* name) { return *ui<QPushButton>(window(), name); }
    QString logText() { return ui<QPlainTextEdit>(window(), "log")->toPlainText(); }
    QString pauseShown() { return ui<QLabel>(window(), "pause")->text(); }
    QString progressShown() { return ui<QLabel>(window(), "progress")->text(); }

    // The window opened from the main window's menu, its port the controller's.
    void openWindow(const char* command = "SendToMachine")
    {
        ui<QAction>(form(), command)->trigger();
        QVERIFY(window().isVisible());
        ui<QComboBox>(window(), "port")->setCurrentText(QString::fromStdString(controller.port()));
    }
    // Turns the event loop until the transfer is over. It gives true at once if none is running,
    // and false if the time runs out, so callers wrap it in QVERIFY.
    bool transferEnds()
    {
        return QTest::qWaitFor([this] { return !window().isTransferring(); }, kLongWait);
    }
};

// Lines enough to fill the controller's buffer several times over, with code page 1251 comments.
std::string longProgram(int lines)
{
    std::string text = "%\r\n";
    for (int i = 1; i <= lines; ++i) {
        text.append("N").append(std::to_string(i)).append(" G1 X").append(std::to_string(i));
        text.append(" (\xc4\xc5\xd2\xc0\xcb\xdc)\r\n");
    }
    return text + "M30\r\n%\r\n";
}

termios portState(int fd)
{
    // Zeroed first, so that a failed tcgetattr gives a state of zeros and not stray memory.
    termios state{};
    tcgetattr(fd, &state);
    return state;
}

// Compares the mode flags and the output speed; the control characters and the input speed are
// left out.
bool sameState(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && cfgetospeed(&a) == cfgetospeed(&b);
}

} // namespace

// Each test, and each row of a table, builds its own Fixture, so no window, controller or dialog
// record carries over.
class tst_TransferWindow : public QObject {
    Q_OBJECT
private slots:
    void sendsTheEditorTextPacedByTheController()
    {
        Fixture f;
        QVERIFY(f.controller.ok());
        const std::string program = longProgram(5000); // far more than a pseudo-terminal holds
        f.setText(program);
        f.openWindow();
        SimulatedController::Pacing pacing;
        pacing.firstHold = std::chrono::seconds(2); // long enough to be seen, and logged
        pacing.executedPerMs = 512;
        // The sink is started before the click, so that a reader is there from the first byte; the
        // size tells it how much to expect.
        f.controller.startSink(program.size(), pacing);
        f.button("send").click();
        QVERIFY(f.transferEnds());
        // The window can be done once its last bytes are handed to the terminal, while the
        // controller is still reading them. The log is complete only after the join.
        f.controller.join();

        QCOMPARE(f.controller.log().received, program);
        // Without a pause the send would have passed with no flow control at all, and the equal
        // bytes would prove little.
        QVERIFY(f.controller.log().pauses > 0);
        QVERIFY2(f.logText().contains(prelvan::messageText(transfer::pauseText(transfer::SendPause::Xoff))),
                 qPrintable(f.logText()));
        QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
        QVERIFY(f.button("send").isEnabled());
        QVERIFY(!f.button("cancel").isEnabled());
    }

    // The controller holds the send on its first XOFF; the user ends it there.
    void endingASendMidwayClosesThePort_data()
    {
        QTest::addColumn<bool>("byClosing");
        QTest::newRow("Отмена") << false;
        QTest::newRow("window closed") << true;
    }
    void endingASendMidwayClosesThePort()
    {
        QFETCH(bool, byClosing);
        Fixture f;
        // Taken before the window opens the port. Both ends of a pseudo-terminal share one set of
        // settings, so the controller's descriptor shows what the window does to them.
        const termios before = portState(f.controller.terminal());
        const std::string program = longProgram(2000);
        f.setText(program);
        f.openWindow();
        SimulatedController::Pacing holding;
        // Far longer than kLongWait, so the send cannot finish by itself while the test is
        // looking.
        holding.firstHold = std::chrono::minutes(10);
        f.controller.startSink(program.size(), holding);
        f.button("send").click();
        // Waits until the window shows the hold, which makes sure that the send is ended in the
        // middle and not before it began.
        QTRY_VERIFY_WITH_TIMEOUT(!f.pauseShown().isEmpty(), kLongWait);

        if (byClosing) {
            // Closing has to end the transfer before close() returns, so this is checked without
            // turning the event loop. Cancelling may take a moment and is waited for.
            f.window().close();
            QVERIFY(!f.window().isTransferring());
        } else {
            f.button("cancel").click();
            QVERIFY(f.transferEnds());
        }
        // Leaving the port must put back the settings found on it, whichever way the send was
        // ended.
        QVERIFY(sameState(portState(f.controller.terminal()), before));
        QVERIFY(f.controller.receivedSoFar() < program.size());
        QTRY_VERIFY_WITH_TIMEOUT(f.button("send").isEnabled(), kLongWait);
        QVERIFY(f.dialogs.errors.isEmpty());
        // The sink still expects the rest of the program and has to be told to give up.
        f.controller.stop();
    }

    // What came, leader and control characters taken out, becomes a new unsaved document after
    // the question about the text there, and can also be written to a file.
    void receivesIntoANewDocumentAndAFile()
    {
        Fixture f;
        // Unsaved text in the editor is what brings up the question further down.
        f.setText("OLD\r\n");
        f.openWindow("ReceiveFromMachine");
        f.button("receive").click();
        // The port is open (its input flushed) once the reception says it waits.
        QTRY_VERIFY_WITH_TIMEOUT(!f.progressShown().isEmpty(), kLongWait);
        // An array with sizeof, because the leading NULs would cut a C string short; the 1 taken
        // off is the literal's terminator. DC2 stands before the first percent and DC4 after the
        // last, and neither may reach the document.
        static constexpr char sent[] = "\0\0\0\x12%\r\nN10 G0 X1 (\xc6\xd3\xca)\r\nM30\r\n%\r\n\x14";
        f.controller.startSource(std::string(sent, sizeof sent - 1));
        QVERIFY(f.transferEnds());
        const std::string expected = "%\r\nN10 G0 X1 (\xc6\xd3\xca)\r\nM30\r\n%\r\n";
        QVERIFY(f.button("openReceived").isEnabled());

        // The answer is laid ready before the click, since the question is asked while the click
        // is handled. No gives up the old text and still opens the received one.
        f.dialogs.choices = {prelvan::Dialogs::Answer::No};
        f.button("openReceived").click();
        QCOMPARE(f.dialogs.questions.size(), 1);
        // The document is filled some time after the click returns, so the text is waited for.
        QTRY_COMPARE_WITH_TIMEOUT(f.text(), expected, kLongWait);
        QVERIFY(f.form().hasUnsavedChanges());
        QVERIFY(f.form().currentFile().isEmpty());

        const QString file = f.dir.filePath("received.nc");
        f.dialogs.saveNames = {file};
        f.button("saveReceived").click();
        // The file must hold the code page 1251 bytes as they came, with no conversion to UTF-8.
        QCOMPARE(readFile(file), QByteArray::fromStdString(expected));
        QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
    }

    void refusalsNameTheirReason_data()
    {
        // The port "controller" is a word for the test alone: it keeps the port set by
        // openWindow(), whose name is known only at run time. asError tells which list of dialogs
        // should hold the message.
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("utf8Text");
        QTest::addColumn<bool>("asError");
        QTest::addColumn<QString>("said");
        QTest::newRow("no port") << QString() << QStringLiteral("G0 X1\r\n") << false
                                 << prelvan::messageText(prelvan::kNoPortChosenMessage);
        QTest::newRow("a character code page 1251 lacks")
            << QStringLiteral("controller") << QStringLiteral("G0\r\nG1 X1 (☃)\r\n") << true
            << prelvan::messageText(prelvan::unmappableSendRefused(2));
        QTest::newRow("a port that does not exist")
            << QStringLiteral("/dev/ttyNoSuchPort") << QStringLiteral("G0 X1\r\n") << true
            << QStringLiteral("/dev/ttyNoSuchPort");
    }
    void refusalsNameTheirReason()
    {
        QFETCH(QString, port);
        QFETCH(QString, utf8Text);
        QFETCH(bool, asError);
        QFETCH(QString, said);
        Fixture f;
        // Goes in as UTF-8 because the snowman could not be written in code page 1251.
        f.memo().replaceUtf8Text(utf8Text.toStdString());
        f.openWindow();
        if (port != QStringLiteral("controller"))
            ui<QComboBox>(f.window(), "port")->setCurrentText(port);
        f.button("send").click();
        // Passes at once where the send was refused before it started.
        QVERIFY(f.transferEnds());
        const QStringList& shown = asError ? f.dialogs.errors : f.dialogs.messages;
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, kLongWait);
        QVERIFY2(shown.front().contains(said.trimmed()), qPrintable(shown.front()));
        // Holds for each row: a refused send puts not even its first lines on the port.
        QCOMPARE(f.controller.receivedSoFar(), std::size_t(0));
    }

    void profilesAreKeptAndADamagedEntryIsSkippedNotLost()
    {
        Fixture f;
        f.openWindow();
        // Starts from what the form shows, so the fields not set below keep values the form can
        // give back unchanged.
        transfer::MachineProfile profile = f.settings().profile();
        profile.name = "Маяк-600, цех 2";
        profile.port.baud = 19200;
        profile.port.parity = transfer::Parity::Even;
        profile.framing.lineEnd = transfer::LineEnd::Cr;
        profile.framing.leaderNuls = 20;
        profile.framing.leaderText = std::string(1, '%');
        profile.receive.endMark = transfer::ReceiveEndMark::M30ThenPercent;
        f.settings().showProfile(profile);
        ui<QComboBox>(f.window(), "profiles")->setCurrentText(QString::fromStdString(profile.name));
        f.button("saveProfile").click();
        QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));

        QFile file(f.profilesFile());
        QVERIFY(file.open(QIODevice::Append));
        // Appended behind the window's back, after the entry it saved, so that the file holds one
        // good profile and one damaged.
        file.write("\n[Сломанный]\nbaud = много\n");
        file.close();
        f.restart();
        // After the restart the form shows the saved profile again by itself, equal in all that
        // the comparison covers, despite the damaged neighbour.
        QCOMPARE(f.settings().profile(), profile);
        QVERIFY2(f.logText().contains(QStringLiteral("Сломанный")), qPrintable(f.logText()));

        // Saving writes the whole file: the unreadable entry is not dropped unasked.
        const QByteArray damaged = readFile(f.profilesFile());
        // Saving now would lose the damaged entry, so a question must come first. No answer is
        // laid ready for it, and the file has to stay byte for byte the same.
        f.button("saveProfile").click();
        QCOMPARE(f.dialogs.questions.size(), 1);
        QCOMPARE(readFile(f.profilesFile()), damaged);
    }
};

// The windows need a full application object, unlike the tests of settings and texts.
QTEST_MAIN(tst_TransferWindow)
#include "tst_TransferWindow.moc"

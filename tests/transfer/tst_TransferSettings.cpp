/*
 * Checks the settings side of a transfer without a port: cleaning of received bytes, decoding of
 * typed escapes, and the text format of machine profiles. The byte and escape tests are table
 * driven: Qt runs the function ending in _data first, then the test of the same name once for each
 * row. The profile tests share the entry built by mayak(), take it through formatting and parsing
 * in memory, and last through a real file in a temporary configuration folder.
 */
#include "cli/CliTexts.h"
#include "transfer/Framing.h"
#include "transfer/MachineProfiles.h"
#include "transfer/ReceivedText.h"

#include "TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace prelvan;
using namespace prelvan::transfer;

class TransferSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void cleansReceivedBytes_data();
    void cleansReceivedBytes();
    void escapesOfLeaderText_data();
    void escapesOfLeaderText();
    void profilesComeBackAsWritten();
    void damagedEntriesAreSkipped();
    void profilesFileInTheConfigFolder();
};

void TransferSettingsTest::cleansReceivedBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<bool>("ended");
    // The length is given because a plain C string would end at the first NUL. The 16 bytes take
    // in the literal's own terminating NUL, one more to be removed.
    QTest::newRow("leader, DC codes, DEL removed")
        << QByteArray("\0\0\0\x11\x12N1\x7F X1\x13\x14\r\n", 16) << QByteArray("N1 X1\r\n") << false;
    // CR CR LF after C counts as one break, not two, and the unended last line E gains its CR LF.
    QTest::newRow("line ends made CR LF")
        << QByteArray("A\nB\rC\r\r\nD\r\nE") << QByteArray("A\r\nB\r\nC\r\nD\r\nE\r\n") << false;
    QTest::newRow("tabs and code page 1251 kept") << QByteArray("(\xD4\xD0\xC5\xC7\xC0\tD10)\n")
                                                  << QByteArray("(\xD4\xD0\xC5\xC7\xC0\tD10)\r\n") << false;
    // The first percent opens the program and does not end it. The second one does: its line is
    // kept, N2 is dropped and ended() turns true.
    QTest::newRow("nothing after the closing percent")
        << QByteArray("%\nN1\n%\nN2 more\n") << QByteArray("%\r\nN1\r\n%\r\n") << true;
    // The input stops right after the CR, so finish() must give one whole break although no LF
    // came.
    QTest::newRow("a break split between two reads") << QByteArray("A\r") << QByteArray("A\r\n") << false;
}

void TransferSettingsTest::cleansReceivedBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, program);
    QFETCH(bool, ended);
    // Byte by byte, as the slowest line would bring them.
    ReceivedText text(ReceiveOptions{});
    // The view points at the loop's own copy of the byte, which lives for one turn, so take() must
    // be done with it on return. CR and LF come in separate calls here, so the state of a break
    // has to survive between calls.
    for (const char c : bytes)
        text.take(std::string_view(&c, 1));
    QCOMPARE(text.ended(), ended);
    QCOMPARE(QByteArray::fromStdString(text.finish()), program);
}

void TransferSettingsTest::escapesOfLeaderText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    // The doubled backslash is C++ spelling: the typed text is the five characters \x12%, which
    // decode to the two bytes 0x12 and percent.
    QTest::newRow("DC2 and percent") << "\\x12%" << QByteArray("\x12%") << true;
    QTest::newRow("named escapes") << "\\r\\n\\t\\\\" << QByteArray("\r\n\t\\") << true;
    // The length 2 keeps the A behind the NUL. The A is an ordinary character here, not a further
    // digit of the escape.
    QTest::newRow("NUL") << "\\0A" << QByteArray("\0A", 2) << true;
    // In the rows marked false the bytes column is only a filler: the test does not look at it.
    QTest::newRow("lone backslash") << "%\\" << QByteArray() << false;
    QTest::newRow("short hex") << "\\x1" << QByteArray() << false;
    QTest::newRow("unknown escape") << "\\q" << QByteArray() << false;
}

void TransferSettingsTest::escapesOfLeaderText()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    const auto decoded = decodeEscapes(typed.toStdString());
    QCOMPARE(decoded.has_value(), valid);
    if (valid) {
        QCOMPARE(QByteArray::fromStdString(*decoded), bytes);
        // The round trip is judged by the bytes, not by the typed text, since one byte can be
        // spelled in more than one way.
        QCOMPARE(decodeEscapes(encodeEscapes(*decoded)), decoded);
    }
}

namespace {

// The name holds Cyrillic letters, a comma and spaces, so it also tries what a heading in the file
// can carry.
MachineProfile mayak()
{
    MachineProfile profile;
    profile.name = "Маяк-600, цех 2";
    // Filled by position: the values follow the order in which the fields are declared, so a
    // change of that order changes their meaning here.
    profile.port = {"/dev/ttyUSB0", 4800, 7, Parity::Even, 2, FlowControl::XonXoff};
    profile.framing.lineEnd = LineEnd::CrCrLf;
    profile.framing.leaderNuls = 50;
    // The profile holds the escaped spelling, five characters, not the two bytes it decodes to.
    profile.framing.leaderText = "%\\x12";
    profile.framing.trailerText = "\\x14";
    profile.framing.start = StartMode::AfterDelay;
    profile.framing.startDelayMs = 1500;
    profile.framing.lineDelayMs = 20;
    profile.receive.discardBeforePercent = true;
    profile.receive.endMark = ReceiveEndMark::M30ThenPercent;
    profile.receive.idleTimeout = std::chrono::seconds(30);
    return profile;
}

} // namespace

void TransferSettingsTest::profilesComeBackAsWritten()
{
    // Only the name and the device are set, so the defaults have to survive the round trip too.
    // Comparing whole vectors also checks the order of entries.
    MachineProfile plain;
    plain.name = "ВМ, цех 1";
    plain.port.device = "/dev/ttyS0";
    const std::vector<MachineProfile> profiles{mayak(), plain};
    const ProfilesRead read = parseProfiles(formatProfiles(profiles));
    QVERIFY(read.problems.empty());
    QVERIFY(read.profiles == profiles);
}

void TransferSettingsTest::damagedEntriesAreSkipped()
{
    std::string text = formatProfiles({mayak()});
    // Seven faults follow the good entry: a wrong baud, an unknown key, a repeated name, a heading
    // without its bracket, a heading that is not UTF-8, an unknown escape, and a line without an
    // equals sign.
    text += "\n[Плохая скорость]\nbaud = 12345\nport = /dev/ttyS1\n"
            "\n[Лишний ключ]\nport = /dev/ttyS2\ncolour = red\n"
            "\n[Маяк-600, цех 2]\nbaud = 300\n"
            "[без конца\nport = /dev/ttyS3\n"
            "\n[\xC0\xC1]\n"
            "\n[Текст]\nleader-text = \\q\n"
            "\nне строка\n";
    const ProfilesRead read = parseProfiles(text);
    QStringList names;
    for (const MachineProfile& p : read.profiles)
        names << QString::fromStdString(p.name);
    // An unknown key costs only its line; a wrong value, a bad heading or a second entry of the
    // same name cost the entry.
    QCOMPARE(names, QStringList({"Маяк-600, цех 2", "Лишний ключ"}));
    // The first entry wins: its baud is still 4800, not the 300 of the repeated one.
    QVERIFY(*findProfile(read.profiles, "Маяк-600, цех 2") == mayak());
    QCOMPARE(read.problems.size(), std::size_t(7));
    // Problems come in file order, so the wrong baud is first. The line number is taken from the
    // problem itself, which leaves only the wording under test.
    QCOMPARE(QString::fromStdString(cli::profileProblemText("machines.ini", read.problems[0])),
             QString::fromStdString("machines.ini, line " + std::to_string(read.problems[0].line) +
                                    ": profile 'Плохая скорость': the value '12345' does not suit 'baud': "
                                    "profile skipped"));
    QCOMPARE(int(read.problems[1].kind), int(ProfileProblem::Kind::UnknownKey));
    QCOMPARE(read.problems[1].key, std::string("colour"));
}

void TransferSettingsTest::profilesFileInTheConfigFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Set before profilesFile() is asked, since the path depends on it. It also keeps the test
    // away from the user's own profiles.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    const FilePath file = profilesFile();
    QCOMPARE(QString::fromStdString(file.string()), dir.path() + "/Prelvan/machines.ini");
    QVERIFY(readProfiles(file).profiles.empty()); // none yet, and no complaint
    QVERIFY(readProfiles(file).file.ok);
    QVERIFY(writeProfiles(file, {mayak()}).ok);
    QVERIFY(readProfiles(file).profiles == std::vector<MachineProfile>{mayak()});
    // A file that cannot be read is said, not taken for an empty one.
    QVERIFY(writeProfiles(file, {}).ok);
    QFile::setPermissions(QString::fromStdString(file.string()), {});
    // Root reads a file whatever its permission bits say, so the refusal can be expected only of
    // other users.
    if (::geteuid() != 0)
        QVERIFY(!readProfiles(file).file.ok);
}

QTEST_GUILESS_MAIN(TransferSettingsTest)
#include "tst_TransferSettings.moc"

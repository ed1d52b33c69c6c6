/*
 * Checks the Russian sentences shown for the end of a send, a port failure, a finished reception
 * and a damaged profile entry. No port is opened: helper functions fill the result structures by
 * hand with fixed figures, and the tests compare the whole sentence made from them. The two
 * table-driven tests carry their cases as plain numbers, turned back into enum values inside the
 * test. Profile problems come from the real parser, so their line numbers are tested along with
 * the words.
 */
#include "transfer/ui/TransferTexts.h"

#include <QtTest>

#include <cerrno>

using namespace prelvan;
using namespace prelvan::transfer;

namespace {

// The same figures serve each outcome, and the expected texts are built on them: 65000 ms is 65 s,
// shown as 1:05.
SendResult sendEnded(SendEnd end)
{
    SendResult result;
    result.end = end;
    result.progress.line = 5;
    result.progress.totalLines = 20;
    result.progress.bytes = 120;
    result.progress.elapsed = std::chrono::milliseconds(65000);
    return result;
}

// The device is fixed, so the expected texts can name /dev/ttyS0. The reason is taken by value and
// moved into the result.
PortFailure portFailure(PortFailure::Kind kind, int error, std::string reason)
{
    PortFailure failure;
    failure.kind = kind;
    failure.device = "/dev/ttyS0";
    failure.error = error;
    failure.reason = std::move(reason);
    return failure;
}

} // namespace

// The window's words for what a transfer did: the core gives kinds and figures.
class tst_TransferTexts : public QObject {
    Q_OBJECT
private slots:
    void sendOutcomes_data()
    {
        // The number selects the case in sendOutcomes(), so rows and the conditions there must be
        // changed together.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::newRow("done") << 0 << "Передано: строк 5, байт 120 за 1:05";
        QTest::newRow("cancelled") << 1 << "Передача отменена: передано строк 5 из 20";
        QTest::newRow("7 bits, a line") << 2 << "строка 3: символ «Ж» нельзя передать при 7 битах данных";
        QTest::newRow("7 bits, the leader")
            << 3 << "начало или конец ленты: символ «Ж» нельзя передать при 7 битах данных";
        // For EACCES the sentence has its own Russian words and the system's "Permission denied"
        // must not appear. For EIO in the next row the system's text is passed on.
        QTest::newRow("port lost, a reason in Russian")
            << 4 << "Порт /dev/ttyS0 пропал во время передачи (нет доступа): передано строк 5 из 20";
        QTest::newRow("port lost, the system's reason")
            << 5 << "Порт /dev/ttyS0 пропал во время передачи (Input/output error): передано строк 5 из 20";
    }
    void sendOutcomes()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        // Rows 2 and 3 are both refusals, rows 4 and 5 both lost ports; they are told apart by the
        // fields set below.
        SendResult result = sendEnded(row == 0   ? SendEnd::Done
                                      : row == 1 ? SendEnd::Cancelled
                                      : row <= 3 ? SendEnd::Refused
                                                 : SendEnd::PortLost);
        result.refusedLine = row == 2 ? 3 : 0;
        // 0xC6 is Ж in code page 1251. It is above 0x7F, the highest value 7 bits can carry, and
        // the message has to turn the byte back into the letter.
        result.refusedByte = 0xC6;
        if (row == 4)
            result.failure = portFailure(PortFailure::Kind::Lost, EACCES, "Permission denied");
        if (row == 5)
            result.failure = portFailure(PortFailure::Kind::Lost, EIO, "Input/output error");
        PortSettings settings;
        settings.device = "/dev/ttyS0";
        QCOMPARE(QString::fromStdString(sendResultText(result, settings)), text);
    }

    void portFailures_data()
    {
        // Both enums travel through the table as int; 0 fills the setting column where the failure
        // is not about a setting.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("setting");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("text");
        QTest::newRow("missing") << int(PortFailure::Kind::Missing) << 0 << "No such file or directory"
                                 << "Не удалось открыть порт /dev/ttyS0: нет такого устройства (No such file "
                                    "or directory)";
        // With no reason given, the sentence must end without empty brackets.
        QTest::newRow("busy") << int(PortFailure::Kind::Busy) << 0 << ""
                              << "Не удалось открыть порт /dev/ttyS0: порт занят другой программой";
        // An empty reason here means that the device reported no error but kept its own value, and
        // the text says so. The next row has a reason and shows it instead.
        QTest::newRow("data bits kept by the device")
            << int(PortFailure::Kind::SettingRefused) << int(PortSetting::DataBits) << ""
            << "Порт /dev/ttyS0 не принимает настройку «биты данных 7»: устройство оставило свою настройку";
        QTest::newRow("raw mode refused")
            << int(PortFailure::Kind::SettingRefused) << int(PortSetting::RawMode) << "Invalid argument"
            << "Порт /dev/ttyS0 не принимает настройку «прозрачный режим»: Invalid argument";
    }
    void portFailures()
    {
        QFETCH(int, kind);
        QFETCH(int, setting);
        QFETCH(QString, reason);
        QFETCH(QString, text);
        PortFailure failure = portFailure(PortFailure::Kind(kind), 0, reason.toStdString());
        failure.setting = PortSetting(setting);
        // Set for each row, yet only the data bits text shows the 7: raw mode has no value to
        // name.
        failure.settingValue = std::to_string(7);
        QCOMPARE(QString::fromStdString(portFailureText(failure)), text);
    }

    void receiveAndProfiles()
    {
        ReceiveResult received;
        // Filled by position: 14 is the byte count and 3 the line count, the reverse of their
        // order in the sentence.
        received.progress = {false, 14, 3, std::chrono::milliseconds(0)};
        QCOMPARE(QString::fromStdString(receiveResultText(received)),
                 QStringLiteral("Программа принята: строк 3, байт 14"));
        const ProfilesRead read = parseProfiles("[Маяк]\nbaud = много\n[Два]\ncolour = red\n");
        QCOMPARE(read.problems.size(), std::size_t(2));
        QCOMPARE(QString::fromStdString(profileProblemText("machines.ini", read.problems[0])),
                 QStringLiteral("machines.ini, строка 2: профиль «Маяк»: значение «много» не подходит для "
                                "«baud»: профиль пропущен"));
        QCOMPARE(
            QString::fromStdString(profileProblemText("machines.ini", read.problems[1])),
            QStringLiteral("machines.ini, строка 4: профиль «Два»: неизвестный ключ «colour»: пропущен"));
    }
};

QTEST_APPLESS_MAIN(tst_TransferTexts)
#include "tst_TransferTexts.moc"

#include "TestLines.h"

#include <QtTest>

using namespace prelvan;
using Lines = std::vector<std::string>;
Q_DECLARE_METATYPE(Lines)

class tst_ProgramLines : public QObject {
    Q_OBJECT
private slots:
    void split_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Lines>("lines");
        QTest::newRow("empty text gives no lines") << QByteArray() << Lines{};
        QTest::newRow("one break gives one empty line") << QByteArray("\r\n") << Lines{""};
        QTest::newRow("no final break") << QByteArray("A\r\nB") << Lines{"A", "B"};
        QTest::newRow("final break adds nothing") << QByteArray("A\r\nB\r\n") << Lines{"A", "B"};
        QTest::newRow("lone CR and lone LF") << QByteArray("A\rB\nC") << Lines{"A", "B", "C"};
        QTest::newRow("LF then CR is two breaks") << QByteArray("A\n\rB") << Lines{"A", "", "B"};
        QTest::newRow("empty lines kept") << QByteArray("\r\n\r\nA") << Lines{"", "", "A"};
        QTest::newRow("other bytes pass")
            << QByteArray("\x00\x98\xff\t", 4) << Lines{std::string("\x00\x98\xff\t", 4)};
    }
    void split()
    {
        QFETCH(QByteArray, text);
        QFETCH(Lines, lines);
        QCOMPARE(splitProgramLines(std::string_view(text.constData(), text.size())), lines);
    }
    void joinEndsEveryLineWithCrLf()
    {
        QCOMPARE(joinProgramLines({"", "A", "B"}), std::string("\r\nA\r\nB\r\n"));
        QCOMPARE(joinProgramLines({}), std::string());
    }
};

QTEST_APPLESS_MAIN(tst_ProgramLines)
#include "tst_ProgramLines.moc"

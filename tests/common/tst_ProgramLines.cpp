/*
 * Checks how program text is split into lines and joined again, how an offset becomes a line
 * number, and how findByte searches. CR LF, a lone CR and a lone LF each count as one break, and
 * splitting and numbering have to agree on that. findByte is measured against string_view::find.
 */
#include "TestLines.h"
#include "common/ByteSearch.h"

#include <QtTest>

using namespace prelvan;
using Lines = std::vector<std::string>;
// Qt has to know the type as a metatype before it can serve as a column of test data.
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
        // The length is given because the text starts with a NUL byte, where a plain C string
        // would end.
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
        // Joining is not the exact reverse of splitting: "A\r\nB" comes back with a break after B.
        QCOMPARE(joinProgramLines({"", "A", "B"}), std::string("\r\nA\r\nB\r\n"));
        QCOMPARE(joinProgramLines({}), std::string());
    }

    void lineNumberAt_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("line");
        QTest::newRow("first character") << QByteArray("A\r\nB") << 0 << 1;
        QTest::newRow("after CR LF") << QByteArray("A\r\nB") << 3 << 2;
        QTest::newRow("inside CR LF") << QByteArray("A\r\nB") << 2 << 1;
        QTest::newRow("LF then CR is two breaks") << QByteArray("A\n\rB") << 3 << 3;
        QTest::newRow("lone CR") << QByteArray("A\rB\rC") << 4 << 3;
        QTest::newRow("past the end") << QByteArray("A\nB") << 99 << 2;
        QTest::newRow("empty text") << QByteArray() << 0 << 1;
    }
    void lineNumberAt()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, offset);
        QFETCH(int, line);
        // The qualifier is needed, as the bare name would find this test method.
        QCOMPARE(prelvan::lineNumberAt(std::string_view(text.constData(), text.size()), std::size_t(offset)),
                 int64_t(line));
    }

    // Every length up to a few of its blocks, the character at every place (twice, or not at
    // all), searched from every start: the same answers as string_view::find.
    void findByteAgreesWithFind()
    {
        for (std::size_t length = 0; length <= 40; ++length) {
            // With `at` equal to `length` the view holds no N at all.
            for (std::size_t at = 0; at <= length; ++at) {
                std::string text(length, 'x');
                if (at < length)
                    text[at] = 'N';
                if (at + 5 < length)
                    text[at + 5] = 'N';
                text.push_back('N'); // past the view: must never be found
                const std::string_view view(text.data(), length);
                // The last start, length + 1, lies beyond the end of the view, where find gives
                // npos.
                for (std::size_t from = 0; from <= length + 1; ++from)
                    QCOMPARE(findByte(view, 'N', from), view.find('N', from));
                QCOMPARE(findByte(view, '\x80'), std::string_view::npos);
            }
        }
    }
};

QTEST_APPLESS_MAIN(tst_ProgramLines)
#include "tst_ProgramLines.moc"

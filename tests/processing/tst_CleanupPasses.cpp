/*
 * Tests the clean-up passes in two layers. Tables first pin down what removing blanks and
 * renumbering do to a single line, both of which edit the string in place, the second also moving
 * a counter it is handed by reference. Those two functions then serve as the yardstick for
 * CleanedLines, which takes a whole text and hands out finished lines one by one. Each line and
 * the counter after it must equal what the single-line passes give when applied in order.
 */
#include "TestLines.h"
#include "processing/CleanedLines.h"
#include "processing/CleanupPasses.h"

#include <QtTest>

#include <random>

using namespace prelvan;

class tst_CleanupPasses : public QObject {
    Q_OBJECT
private slots:
    void removeSpaces_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("blanks inside a comment go too") << QByteArray("(TOOL 1)") << QByteArray("(TOOL1)");
        QTest::newRow("every blank, tabs stay") << QByteArray("  N10 G01\tX5  ") << QByteArray("N10G01\tX5");
        QTest::newRow("only blanks") << QByteArray("    ") << QByteArray("");
    }
    void removeSpaces()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, expected);
        std::string text = line.toStdString();
        RemoveSpaces(text);
        QCOMPARE(QByteArray::fromStdString(text), expected);
    }

    void renumber_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("counterBefore");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<int>("counterAfter");
        // The counter is raised before it is written, so 0 yields N1 and is left at 1. A line
        // where nothing is replaced leaves it as it was, so no number is lost.
        QTest::newRow("plain block number") << QByteArray("N10G01X5") << 0 << QByteArray("N1G01X5") << 1;
        QTest::newRow("old digits do not remain") << QByteArray("N100") << 2 << QByteArray("N3") << 3;
        QTest::newRow("N last character") << QByteArray("G01N") << 0 << QByteArray("G01N") << 0;
        QTest::newRow("N followed by a letter") << QByteArray("NG01") << 0 << QByteArray("NG01") << 0;
        QTest::newRow("blank before the number goes, after stays")
            << QByteArray("N 10 G01") << 0 << QByteArray("N1 G01") << 1;
        QTest::newRow("sign is part of the number") << QByteArray("N-5G01") << 0 << QByteArray("N1G01") << 1;
        QTest::newRow("X read as a hex prefix") << QByteArray("NX10Y5") << 0 << QByteArray("N1Y5") << 1;
        // The 0x prefix and the hex digits 1F are taken as one number; g is no hex digit, so it
        // ends the number and stays.
        QTest::newRow("0x prefix with hex digits") << QByteArray("N0x1Fg") << 0 << QByteArray("N1g") << 1;
        QTest::newRow("dollar prefix alone") << QByteArray("N$G") << 0 << QByteArray("N1G") << 1;
        // The blank vanishes here because it is all the number text there is after N. In the row
        // "N 10 G01" the blank before 10 goes with the number and the one behind it stays.
        QTest::newRow("lone blank counts as number text")
            << QByteArray("N G01") << 0 << QByteArray("N1G01") << 1;
        // The first N of the line decides. Here it is the one in NOTE, followed by O, so N10
        // further on is left alone and the counter stays at 0.
        QTest::newRow("comment N without a number stops the search")
            << QByteArray("(NOTE)N10G0") << 0 << QByteArray("(NOTE)N10G0") << 0;
        QTest::newRow("comment number is replaced")
            << QByteArray("(N5)N10G0") << 0 << QByteArray("(N1)N10G0") << 1;
        QTest::newRow("small n is no block letter") << QByteArray("n10G01") << 0 << QByteArray("n10G01") << 0;
        // The ten characters after N, 1234567890, are replaced by 1 and the remaining 12 is kept,
        // which reads N112.
        QTest::newRow("digits past the ten-character window stay")
            << QByteArray("N123456789012") << 0 << QByteArray("N112") << 1;
        QTest::newRow("digit run too long for an integer goes whole")
            << QByteArray("N9999999999G1") << 0 << QByteArray("N1G1") << 1;
        QTest::newRow("counter grows") << QByteArray("N7") << 41 << QByteArray("N42") << 42;
    }
    void renumber()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, counterBefore);
        QFETCH(QByteArray, expected);
        QFETCH(int, counterAfter);
        std::string text = line.toStdString();
        int64_t counter = counterBefore;
        RenumberBlock(text, counter);
        QCOMPARE(QByteArray::fromStdString(text), expected);
        QCOMPARE(counter, int64_t(counterAfter));
    }

    // The lines made ahead (on a second thread or when reached) are those of the passes applied one
    // line at a time, across batch ends, with every kind of break, a line longer than a batch and
    // a text cut off without a final break.
    void cleanedLinesMatchThePasses()
    {
        // A fixed seed gives the same text at every run, so a mismatch can be repeated.
        std::mt19937 random(7);
        const std::string_view pieces[] = {"N10 G1 X1", " N 5", "NX1F", "(TOOL 1)", "", "   ", "G1X2",
                                           // block numbers that lead their line, and their neighbours
                                           "N10G1X1", "N7", "N0", "N007Y5", "N10 20G1", "N1234567890G1",
                                           "N12345678901", "N0x1FG", "N10xG", "N5\t", "N0 x1", "N12 ",
                                           "N1234567890 1", "N3  G1 X2", "N0X1", "N10X5Y1", "N0 5"};
        // The last entry counts as two breaks and so adds an empty line. A lone CR followed by an
        // empty piece and a lone LF, on the other hand, merges into one CR LF.
        const std::string_view breaks[] = {"\r\n", "\n", "\r", "\n\r"};
        std::string text;
        for (int i = 0; i < 9000; ++i) {
            text += pieces[random() % std::size(pieces)];
            text += breaks[random() % std::size(breaks)];
        }
        text += std::string(100'000, 'N') + " 1\r\nN 7 last";

        const std::vector<std::string> lines = splitProgramLines(text);
        for (const bool ahead : {true, false}) {
            for (const CleanedLines::Passes passes :
                 {CleanedLines::Passes{true, true}, CleanedLines::Passes{true, false},
                  CleanedLines::Passes{false, true}}) {
                CleanedLines cleaned(text, passes, ahead);
                int64_t counter = 0;
                // Taken by value because the passes edit the line, while `lines` is needed
                // unchanged for all six combinations of `ahead` and passes.
                for (std::string line : lines) {
                    // Blanks have to go before the renumbering. "N10 20G1" becomes N1020G1 and
                    // then N1G1; the other way round it would be "N1 20G1" and then N120G1.
                    if (passes.removeSpaces)
                        RemoveSpaces(line);
                    if (passes.renumber)
                        RenumberBlock(line, counter);
                    QCOMPARE(cleaned.next(), std::string_view(line));
                    // The counter must belong to the line just handed out, even when later lines
                    // have already been made and numbered ahead.
                    QCOMPARE(cleaned.blockCounter(), counter);
                }
                // Past the end `next` gives an empty view, and goes on doing so at a second call.
                // An empty line looks the same, so the view alone does not tell a caller that the
                // text is over.
                QCOMPARE(cleaned.next(), std::string_view());
                QCOMPARE(cleaned.next(), std::string_view());
            }
        }
    }

    void cleanedLinesOfAnEmptyText()
    {
        CleanedLines cleaned(std::string_view(), CleanedLines::Passes{true, true});
        QCOMPARE(cleaned.next(), std::string_view());
        QCOMPARE(cleaned.blockCounter(), int64_t(0));
    }

    // A run that stops early (a block it cannot convert) drops the lines made ahead and ends.
    void cleanedLinesLeftEarly()
    {
        // One of five million empty lines is taken; the destructor at the end of the scope then
        // has to finish with the rest unread.
        const std::string text(5'000'000, '\n');
        CleanedLines cleaned(text, CleanedLines::Passes{true, true});
        QCOMPARE(cleaned.next(), std::string_view());
    }
};

QTEST_APPLESS_MAIN(tst_CleanupPasses)
#include "tst_CleanupPasses.moc"

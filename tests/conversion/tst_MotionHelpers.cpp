/*
 * Checks the helpers that decide how a tool path goes on: the sign pair at the start of an arc,
 * the distance to the next position, the next line that moves in X or Y, and the centre of an arc
 * given by its radius. The radius case is plain arithmetic, while the others read or write a
 * ConversionState, and those that need lines reach it through a ConversionRun tying it to a line
 * list and a line index. Where a helper writes into the state, the fields are preset so that a
 * missed write shows. The line-search cases also check the list's size, because a look past the
 * last line appends an empty one.
 */
#include "conversion/ConversionError.h"
#include "conversion/MotionHelpers.h"

#include "TestLines.h"
#include "TestText.h"

#include <cmath>

using namespace prelvan;

// Qt Test runs each private slot as a test and fills its rows from the slot of the same name
// ending in _data. Several slots share their name with the function they test, so inside them that
// function needs the prelvan:: prefix; the plain name would find the slot itself.
class tst_MotionHelpers : public QObject {
    Q_OBJECT
private slots:
    // The expected pairs are the signs of the direction of travel at the arc's start, with the
    // centre at (I, J) from there: (J, -I) for G3 and (-J, I) for G2. G3 with I-1 J0 gives (0, 1)
    // and expects -1, 1. The zero part still gets a sign, chosen by the quadrant the row name
    // states, so each boundary between quadrants has its own row.
    void ResolveArcSigns_data()
    {
        QTest::addColumn<QByteArray>("next");
        QTest::addColumn<double>("i");
        QTest::addColumn<double>("j");
        QTest::addColumn<double>("signA");
        QTest::addColumn<double>("signB");
        // The signs start at 7 and 8 so that a row that leaves them alone shows.
        QTest::newRow("G3 I>0 J>=0") << QByteArray("G3X10Y10I5J0") << 5.0 << 0.0 << 1.0 << -1.0;
        QTest::newRow("G3 I<0 J<=0") << QByteArray("G3") << -1.0 << 0.0 << -1.0 << 1.0;
        QTest::newRow("G3 I<=0 J>0") << QByteArray("G3") << 0.0 << 2.0 << 1.0 << 1.0;
        QTest::newRow("G3 I>=0 J<0") << QByteArray("G3") << 0.0 << -2.0 << -1.0 << -1.0;
        QTest::newRow("G2 I>=0 J>0") << QByteArray("G2") << 0.0 << 2.0 << -1.0 << 1.0;
        QTest::newRow("G2 I<=0 J<0") << QByteArray("G2") << 0.0 << -2.0 << 1.0 << -1.0;
        QTest::newRow("G2 I<0 J>=0") << QByteArray("G2") << -3.0 << 0.0 << -1.0 << -1.0;
        QTest::newRow("G2 I>0 J<=0") << QByteArray("G2X20Y5I5J0") << 5.0 << 0.0 << 1.0 << 1.0;
        QTest::newRow("G3 centre at start keeps signs") << QByteArray("G3X1") << 0.0 << 0.0 << 7.0 << 8.0;
        QTest::newRow("no arc code keeps signs") << QByteArray("G1X5I1J1") << 1.0 << 1.0 << 7.0 << 8.0;
        // The code is read as a number, as the machine reads it.
        QTest::newRow("G02") << QByteArray("G02X20Y5I5J0") << 5.0 << 0.0 << 1.0 << 1.0;
        QTest::newRow("G03") << QByteArray("G03X10Y10I5J0") << 5.0 << 0.0 << 1.0 << -1.0;
        QTest::newRow("G 3.0 with a blank") << QByteArray("G 3.0X10") << 5.0 << 0.0 << 1.0 << -1.0;
        // A test on the leading characters alone would take G21, G20, G30 and G2.5 for arcs. The
        // whole number has to match, so these rows keep 7 and 8.
        QTest::newRow("G21 is no arc") << QByteArray("G21I5J0") << 5.0 << 0.0 << 7.0 << 8.0;
        QTest::newRow("G20 is no arc") << QByteArray("G20") << 0.0 << 2.0 << 7.0 << 8.0;
        QTest::newRow("G30 is no arc") << QByteArray("G30") << 5.0 << 0.0 << 7.0 << 8.0;
        QTest::newRow("G2.5 is no arc") << QByteArray("G2.5") << 5.0 << 0.0 << 7.0 << 8.0;
        QTest::newRow("the last motion code counts") << QByteArray("G2G3") << 5.0 << 0.0 << 1.0 << -1.0;
        QTest::newRow("an arc then a line is a line") << QByteArray("G2G1") << 5.0 << 0.0 << 7.0 << 8.0;
        QTest::newRow("G3 centre at start, then G2: still none")
            << QByteArray("G3G2") << 0.0 << 0.0 << 7.0 << 8.0;
    }
    void ResolveArcSigns()
    {
        QFETCH(QByteArray, next);
        QFETCH(double, i);
        QFETCH(double, j);
        QFETCH(double, signA);
        QFETCH(double, signB);
        ConversionState s;
        s.ArcSignA = 7.0;
        s.ArcSignB = 8.0;
        s.ArcI = i;
        s.ArcJ = j;
        prelvan::ResolveArcSigns(motionCode(str(next)), s);
        QCOMPARE(s.ArcSignA, signA);
        QCOMPARE(s.ArcSignB, signB);
    }

    void ReadNextMoveDelta_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("curX");
        QTest::addColumn<double>("curY");
        QTest::addColumn<QByteArray>("next");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        // The kind travels through an int column and is cast back to ConversionKind in the test.
        const int mayak = int(ConversionKind::PcToMayak);
        QTest::newRow("missing Y gives zero") << mayak << 10.0 << 3.0 << QByteArray("G1X25") << 15.0 << 0.0;
        QTest::newRow("empty next block") << mayak << 10.0 << 3.0 << QByteArray("") << 0.0 << 0.0;
        // In VM mode the current position is in thousandths of the unit the block is written in:
        // X10.001 becomes 10001, less 10000 leaves 1, and Y5 becomes 5000, less 2000 leaves 3000.
        QTest::newRow("VM mode scales exactly")
            << int(ConversionKind::PcToVm) << 10000.0 << 2000.0 << QByteArray("G1X10.001Y5") << 1.0 << 3000.0;
        // Both differences must come out as exactly zero, since QCOMPARE compares doubles relative
        // to their size and so leaves no tolerance against 0.0.
        QTest::newRow("VM mode from MAYAK")
            << int(ConversionKind::MayakToVm) << 100.0 << 300.0 << QByteArray("X0.1Y0.3") << 0.0 << 0.0;
        QTest::newRow("VM to MAYAK is not VM mode")
            << int(ConversionKind::VmToMayak) << 0.0 << 0.0 << QByteArray("X2Y3") << 2.0 << 3.0;
    }
    void ReadNextMoveDelta()
    {
        QFETCH(int, kind);
        QFETCH(double, curX);
        QFETCH(double, curY);
        QFETCH(QByteArray, next);
        QFETCH(double, dx);
        QFETCH(double, dy);
        WorkLineList lines{std::string_view()};
        std::string valueText;
        ConversionState s;
        s.CurX = curX;
        s.CurY = curY;
        // No row expects 99, so a delta that is not written, such as the one for a missing Y,
        // fails the comparison.
        s.NextDX = s.NextDY = 99.0;
        ConversionRun run{lines, 0, valueText, s, ConversionKind(kind)};
        prelvan::ReadNextMoveDelta(str(next), run);
        QCOMPARE(s.NextDX, dx);
        QCOMPARE(s.NextDY, dy);
    }

    // A letter that is present but has no readable number raises an error, unlike an absent
    // letter, which gives a delta of zero. The error carries the text that was read, filled with
    // blanks to ten characters. In the second row X1 reads well and the error comes from Y.
    void ReadNextMoveDeltaRaises_data()
    {
        QTest::addColumn<QByteArray>("next");
        QTest::addColumn<QByteArray>("valueText");
        QTest::newRow("bare X at end") << QByteArray("G1X") << QByteArray("          ");
        QTest::newRow("lone sign") << QByteArray("G1X1Y-") << QByteArray("-         ");
        QTest::newRow("out of range") << QByteArray("X9E999") << QByteArray("9E999     ");
    }
    void ReadNextMoveDeltaRaises()
    {
        QFETCH(QByteArray, next);
        QFETCH(QByteArray, valueText);
        // Both the plain and the scaled reading have to raise the same error with the same text.
        for (const auto kind : {ConversionKind::PcToMayak, ConversionKind::PcToVm}) {
            WorkLineList lines{std::string_view()};
            std::string text;
            ConversionState s;
            ConversionRun run{lines, 0, text, s, kind};
            try {
                prelvan::ReadNextMoveDelta(str(next), run);
                QFAIL("no error raised");
            } catch (const ConversionError& e) {
                QCOMPARE_TEXT(e.valueText(), str(valueText));
            }
        }
    }

    // The block a lead-in points along, from the first line of the program.
    void nextMoveFindsTheLineThatMovesInXY_data()
    {
        // The block is the text that was found, linesAhead its distance from the compensation
        // block, and code the motion code in force there, with -1 for none.
        QTest::addColumn<QStringList>("program");
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<int>("linesAhead");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("arc");
        QTest::addColumn<int>("lineCount"); // of WorkLines afterwards

        QTest::newRow("empty, comment, Z and M lines skipped")
            << QStringList{"G41G1X10Y10", "", "(CONTOUR X5)", "G1Z-2", "M8", "G1X60Y10"}
            << QByteArray("G1X60Y10") << 5 << 1 << false << 6;
        // The characters of a comment come back as opening brackets, so the block keeps its length
        // but has no letters that could pass for words. A comment that is not closed runs to the
        // end of the line.
        QTest::newRow("a comment's letters do not move")
            << QStringList{"G41", "T1(X1)", "X2(Y3"} << QByteArray("X2(((") << 2 << -1 << false << 3;
        QTest::newRow("percent ends the look")
            << QStringList{"G41", "M3", "%", "X1"} << QByteArray("%") << 2 << -1 << false << 4;
        QTest::newRow("dollar ends the look")
            << QStringList{"G41", "S500", "$1", "X1"} << QByteArray("$1") << 2 << -1 << false << 4;
        QTest::newRow("R alone can move")
            << QStringList{"G41G3", "F100", "R5"} << QByteArray("R5") << 2 << 3 << true << 3;
        // When the search finds no move it falls back to the line right after the block, here M3.
        // The X1 in the last line is inside a comment, and the G2 before it must not become the
        // code.
        QTest::newRow("nothing moves: the next line")
            << QStringList{"G41X1", "M3", "G2(X1)"} << QByteArray("M3") << 1 << -1 << false << 3;
        QTest::newRow("last line: an empty line appended")
            << QStringList{"G41X1"} << QByteArray("") << 1 << -1 << false << 2;
        QTest::newRow("its own code first")
            << QStringList{"G41G3", "G2", "G1X5I1J1"} << QByteArray("G1X5I1J1") << 2 << 1 << false << 3;
        // The code is sought in the found line, then in the skipped lines from the nearest
        // backwards, then in the compensation block. Here I-10 has none, G02M8 gives 2, and the
        // earlier G3 and G1 no longer matter.
        QTest::newRow("else the last code skipped")
            << QStringList{"G41G1X0Y0", "G3", "G02M8", "I-10"} << QByteArray("I-10") << 3 << 2 << true << 4;
        QTest::newRow("else the compensation block's")
            << QStringList{"G41G03X0Y0", "J5"} << QByteArray("J5") << 1 << 3 << true << 2;
        QTest::newRow("G21 skipped is no motion code")
            << QStringList{"G41G2X0Y0", "G21", "I5"} << QByteArray("I5") << 2 << 2 << true << 3;
        QTest::newRow("a centre under G1 is no arc")
            << QStringList{"G42G1X20Y10", "X30Y20I0J10"} << QByteArray("X30Y20I0J10") << 1 << 1 << false << 2;
    }
    void nextMoveFindsTheLineThatMovesInXY()
    {
        QFETCH(QStringList, program);
        QFETCH(QByteArray, block);
        QFETCH(int, linesAhead);
        QFETCH(int, code);
        QFETCH(bool, arc);
        QFETCH(int, lineCount);
        std::vector<std::string> lines;
        for (const QString& line : program)
            lines.push_back(line.toStdString());
        WorkLinesOf list(lines);
        std::string text;
        ConversionState s;
        ConversionRun run{list, 0, text, s, ConversionKind::PcToVm};
        const NextMove move = nextMove(lines[0], run);
        QCOMPARE_TEXT(move.block, str(block));
        QCOMPARE(move.linesAhead, int64_t{linesAhead});
        QCOMPARE(move.motionCode, code);
        QCOMPARE(move.arc(), arc);
        QCOMPARE(list.size(), int64_t{lineCount});
    }

    // Compensation blocks in a row find the same line: the later ones from the first one's look,
    // which stays right as the lines between them are handled and removed.
    void compensationBlocksInARowFindTheSameLine()
    {
        // The first search skips four lines to reach Y5. From M8 the code is -1, because G3 now
        // lies behind the block being handled and only the block itself and what follows it count.
        WorkLinesOf list(std::vector<std::string>{"G41", "", "G42", "G3", "M8", "Y5", "G41", "M3"});
        std::string text;
        ConversionState s;
        ConversionRun run{list, 0, text, s, ConversionKind::PcToVm};
        struct Expected {
            const char* block;
            int64_t linesAhead;
            int code;
        };
        // Per line handled (the empty line is removed as a run removes it).
        const Expected expected[] = {{"Y5", 5, 3}, {"Y5", 3, 3}, {"Y5", 2, 3}, {"Y5", 1, -1}, {"M3", 1, -1}};
        const char* const handled[] = {"G41", "G42", "G3", "M8", "G41"};
        for (int k = 0, index = 0; k < 5; ++k, ++index) {
            // Removing the empty line leaves index as it is, because the following lines move down
            // by one. That is why the distance to Y5 falls from 5 to 3 between G41 and G42.
            if (list.current().empty()) {
                list.removeCurrent();
                list.advance();
            }
            run.LineIndex = index;
            QCOMPARE_TEXT(std::string(list.current()), std::string(handled[k]));
            const NextMove move = nextMove(list.current(), run);
            QCOMPARE_TEXT(move.block, std::string(expected[k].block));
            QCOMPARE(move.linesAhead, expected[k].linesAhead);
            QCOMPARE(move.motionCode, expected[k].code);
            // Each line is stored back unchanged before moving on, so the list goes through the
            // same steps as when lines are converted.
            list.storeCurrent(list.current());
            list.advance();
            if (k == 3) {
                list.advance(); // past "Y5", not a compensation block
                ++index;
            }
        }
    }

    void centreOfRadius_data()
    {
        QTest::addColumn<double>("ex");
        QTest::addColumn<double>("ey");
        QTest::addColumn<double>("r");
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("i");
        QTest::addColumn<double>("j");
        // From (0, 0); a half circle has its centre on the chord whatever the side.
        QTest::newRow("half circle G2") << 10.0 << 0.0 << 5.0 << 2 << 5.0 << 0.0;
        // Both (10, 0) and (0, 10) are 10 away from either end. Clockwise about (10, 0) the arc is
        // a quarter circle, about (0, 10) three quarters, so the sign of R picks between them.
        QTest::newRow("quarter G2, shorter arc") << 10.0 << 10.0 << 10.0 << 2 << 10.0 << 0.0;
        QTest::newRow("quarter G3, shorter arc") << 10.0 << 10.0 << 10.0 << 3 << 0.0 << 10.0;
        QTest::newRow("negative R, the longer arc") << 10.0 << 10.0 << -10.0 << 2 << 0.0 << 10.0;
        // A radius of 1 cannot span a chord of 10, so the centre falls back to the middle of the
        // chord, (5, 0), instead of failing.
        QTest::newRow("R too short: the chord's middle") << 10.0 << 0.0 << 1.0 << 3 << 5.0 << 0.0;
    }
    void centreOfRadius()
    {
        QFETCH(double, ex);
        QFETCH(double, ey);
        QFETCH(double, r);
        QFETCH(int, code);
        QFETCH(double, i);
        QFETCH(double, j);
        const std::optional<ArcCentre> centre = prelvan::centreOfRadius(0, 0, ex, ey, r, code);
        QVERIFY(centre);
        // Adding 0.0 turns a negative zero into a plain one and changes no other value.
        QCOMPARE(centre->i + 0.0, i);
        QCOMPARE(centre->j + 0.0, j);
        QVERIFY(!prelvan::centreOfRadius(3, 4, 3, 4, 5, 2)); // no chord, no arc
    }

    void nextBlockAppendsAfterLastLine()
    {
        WorkLinesOf lines(std::vector<std::string>{"G41X1", "G1X2"});
        std::string text;
        ConversionState s;
        ConversionRun run{lines, 0, text, s, ConversionKind::PcToMayak};
        QCOMPARE_TEXT(nextBlock(run), "G1X2");
        QCOMPARE(lines.size(), 2);
        // Only the run's index moves here, not the list's current line, so nextBlock has to go by
        // LineIndex. Index 1 is the last line, and the look beyond it adds the empty third line.
        run.LineIndex = 1;
        QCOMPARE_TEXT(nextBlock(run), "");
        QCOMPARE(lines.size(), 3);
        QCOMPARE_TEXT(lines.at(2), "");
    }
};

// The class is defined in a source file, so the code moc generates for Q_OBJECT has to be included
// at the end of it.
QTEST_APPLESS_MAIN(tst_MotionHelpers)
#include "tst_MotionHelpers.moc"

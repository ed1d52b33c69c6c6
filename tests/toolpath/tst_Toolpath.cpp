/*
 * Checks what readToolpath makes of small programs in three dialects: the moves, the findings, the
 * bounds, the totals and the judgement of compensation blocks. Most tests turn the path into one
 * line of text with describe() and findingsOf(), so a row holds a program and the text expected
 * for it. Every program begins at the origin, in rapid and absolute mode, and each line builds on
 * the state left by the lines before it. Rows in moves_data must give no finding; a program that
 * gives one belongs in findings_data.
 */
#include "toolpath/Toolpath.h"

#include <QtTest>

#include <algorithm>

#include <numbers>

using namespace prelvan;

namespace {

// Binary rounding of a computed centre left out.
double shown(double v)
{
    // Negative zero also comes out as plain 0.0, while a NaN fails the comparison and stays
    // visible in the text.
    return std::fabs(v) < 1e-9 ? 0.0 : v;
}

// The moves in one line each: line, kind, end, and for arcs the centre and a full circle;
// "comp" for a compensation block.
QString describe(const Toolpath& path)
{
    QStringList out;
    for (std::size_t k = 0; k < path.moves.size(); ++k) {
        const Move& m = path.moves[k];
        // Indexed by the value of the move's kind, so the names must stay in the order of the
        // enumerators.
        static const char* const kinds[] = {"rapid", "feed", "cw", "ccw"};
        // arg() prints a double with six significant digits: 123456789012 becomes 1.23457e+11.
        // Expected texts are written in that form, and smaller differences do not show.
        QString text = QString("%1 %2 %3 %4 %5")
                           .arg(m.line)
                           .arg(kinds[int(m.kind)])
                           .arg(m.end.x)
                           .arg(m.end.y)
                           .arg(m.end.z);
        // A centre is shown for arcs only, so a row for a straight move cannot tell what its
        // centre fields hold.
        if (isArc(m.kind))
            text += QString(" c %1 %2").arg(shown(m.centreX)).arg(shown(m.centreY));
        if (path.fullCircle(k))
            text += " full";
        if (m.compensation)
            text += " comp";
        out << text;
    }
    return out.join(" | ");
}

// Gives line and kind only. The quoted texts and the flags of a finding are checked by tests of
// their own.
QString findingsOf(const Toolpath& path)
{
    QStringList out;
    for (const Finding& f : path.findings) {
        // Must follow the order of Finding::Kind, as the kind is the index.
        static const char* const kinds[] = {"arc", "radius", "g91", "number", "undrawable", "leadin"};
        out << QString("%1 %2").arg(f.line).arg(kinds[int(f.kind)]);
    }
    return out.join(" | ");
}

} // namespace

// Qt Test runs the private slots as tests, and those ending in _data fill the table for the slot
// they are named after. A new table needs both halves.
class tst_Toolpath : public QObject {
    Q_OBJECT
private slots:
    void moves_data()
    {
        // The values of a row are streamed in the order of these columns.
        QTest::addColumn<QString>("dialect");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("moves");

        // PC: the unit, relative centres
        QTest::newRow("pc straight") << "pc" << QByteArray("N10 G1 X10.5 Y-2 Z-1") << "1 feed 10.5 -2 -1";
        QTest::newRow("pc first motion is rapid, motion is modal")
            << "pc" << QByteArray("X1\nG1 X2\nY3\nG0 X0")
            << "1 rapid 1 0 0 | 2 feed 2 0 0 | 3 feed 2 3 0 | 4 rapid 0 3 0";
        QTest::newRow("pc clockwise arc")
            << "pc" << QByteArray("G1 X10\nG2 X20 Y0 I5 J0") << "1 feed 10 0 0 | 2 cw 20 0 0 c 15 0";
        // The last block has neither G nor J: G3 stays in force, J counts as 0, and the centre is
        // 20 + 5 = 25.
        QTest::newRow("pc counter-clockwise arc, modal")
            << "pc" << QByteArray("G1 X10\nG3 X20 Y0 I5 J0\nX30 I5")
            << "1 feed 10 0 0 | 2 ccw 20 0 0 c 15 0 | 3 ccw 30 0 0 c 25 0";
        // End equals start, which with a centre given means a whole turn and not a move of no
        // length.
        QTest::newRow("pc full circle without X and Y")
            << "pc" << QByteArray("G1 X10 Y5\nG2 I5") << "1 feed 10 5 0 | 2 cw 10 5 0 c 15 5 full";
        QTest::newRow("pc left-out coordinates keep their values")
            << "pc" << QByteArray("G1 X1 Y2 Z3\nX5\nZ-1") << "1 feed 1 2 3 | 2 feed 5 2 3 | 3 feed 5 2 -1";
        QTest::newRow("pc arc with only J: I is 0")
            << "pc" << QByteArray("G1 X10\nG3 Y10 J5") << "1 feed 10 0 0 | 2 ccw 10 10 0 c 10 5";
        // Without X, Y, a centre or R there is nothing to turn about, so the block becomes a feed
        // although G2 is in force.
        QTest::newRow("pc arc mode with only Z is a straight move")
            << "pc" << QByteArray("G2 Z-5") << "1 feed 0 0 -5";
        // The compensation blocks come out as feeds under G2 as well, and I1 does not shift any
        // centre.
        QTest::newRow("pc compensation block: I and J are no centre")
            << "pc" << QByteArray("G2 X10 Y0 I5 J0\nG41 X20 I1 J0\nG42 Y3")
            << "1 cw 10 0 0 c 5 0 | 2 feed 20 0 0 comp | 3 feed 20 3 0 comp";
        QTest::newRow("pc compensation block in rapid mode")
            << "pc" << QByteArray("G41 X2 Y1") << "1 rapid 2 1 0 comp";
        // In the last block X3 Y0 is where the tool already stands, so I1 makes a full circle
        // around (4,0).
        QTest::newRow("pc every G word counts, the last motion wins")
            << "pc" << QByteArray("G90 G0 G1 X1\nG01 X2\nG21 X3\nG02 X3 Y0 I1")
            << "1 feed 1 0 0 | 2 feed 2 0 0 | 3 feed 3 0 0 | 4 cw 3 0 0 c 4 0 full";
        // The opposite of the rule for G words: with coordinates the first one counts.
        QTest::newRow("pc first occurrence of a letter") << "pc" << QByteArray("G1 X1 X2") << "1 feed 1 0 0";
        QTest::newRow("pc blanks between letter and number")
            << "pc" << QByteArray("G1 X 10") << "1 feed 10 0 0";
        QTest::newRow("pc number past ten characters read whole")
            << "pc" << QByteArray("G1 X123456789012") << "1 feed 1.23457e+11 0 0";
        // Reading stops at the E, so the value is 12345678 and not 12345.678. In X1e3 the value is
        // likewise 1.
        QTest::newRow("pc no exponent: E is a word of its own")
            << "pc" << QByteArray("G1 X12345678E-3\nX1e3") << "1 feed 1.23457e+07 0 0 | 2 feed 1 0 0";
        // G0 stands behind Z and still governs its own block, so a block has to be read whole
        // before its move is made.
        QTest::newRow("pc words in any order, blanks anywhere")
            << "pc" << QByteArray("Y2 X1 G1\nZ -3 G 0") << "1 feed 1 2 0 | 2 rapid 1 2 -3";
        QTest::newRow("pc signs and points") << "pc" << QByteArray("G1 X+.5 Y-7.") << "1 feed 0.5 -7 0";
        QTest::newRow("pc lower case is no word") << "pc" << QByteArray("G1 X1 y5") << "1 feed 1 0 0";
        QTest::newRow("pc comments are left out")
            << "pc" << QByteArray("G1 X5 (X99 Y7)\n(G42 HERE) G1 Y2\n(G2) X6")
            << "1 feed 5 0 0 | 2 feed 5 2 0 | 3 feed 6 2 0";
        // Joining the text around the comment would give X10; the value must stay 1.
        QTest::newRow("pc a comment ends the word in front of it")
            << "pc" << QByteArray("G1 X1(a)0") << "1 feed 1 0 0";
        QTest::newRow("pc unclosed comment runs to the end")
            << "pc" << QByteArray("G1 X1 (Y5") << "1 feed 1 0 0";
        // Comments do not nest: the first ) closes, and Y2 is read.
        QTest::newRow("pc a ( inside a comment belongs to it")
            << "pc" << QByteArray("G1 X1 (a (b) Y2") << "1 feed 1 2 0";
        // The 5 belongs to no letter and X keeps its 1. As moves() allows no finding, this must
        // also pass quietly.
        QTest::newRow("pc a comment between letter and number: no value")
            << "pc" << QByteArray("G1 X1\nX(1)5 Y2") << "1 feed 1 0 0 | 2 feed 1 2 0";
        QTest::newRow("pc comments holding G41 and G91 are no codes")
            << "pc" << QByteArray("G1 X1 (G41 G91 G2)\nX2") << "1 feed 1 0 0 | 2 feed 2 0 0";
        QTest::newRow("pc marker lines are no moves")
            << "pc" << QByteArray("%\n $ \n% (START X5)\nX2\n") << "4 rapid 2 0 0";
        QTest::newRow("pc a % or $ beside words or in a comment is no marker")
            << "pc" << QByteArray("G1 X1 $\n(%) X2\nX3 %") << "1 feed 1 0 0 | 2 feed 2 0 0 | 3 feed 3 0 0";
        QTest::newRow("pc blocks without coordinates are no moves")
            << "pc" << QByteArray("N10 G1 F100\nM3\n\nG1 X1") << "4 feed 1 0 0";
        QTest::newRow("pc G90 after G91: absolute again")
            << "pc" << QByteArray("G1 X5 Y5\nG90 X1\nY2") << "1 feed 5 5 0 | 2 feed 1 5 0 | 3 feed 1 2 0";
        // Two circles of radius 10 pass through (0,0) and (10,10), centred on (10,0) and (0,10).
        // Clockwise, the first takes 90 degrees and the second 270; the sign of R chooses.
        QTest::newRow("pc R positive: the shorter arc")
            << "pc" << QByteArray("G2 X10 Y10 R10") << "1 cw 10 10 0 c 10 0";
        QTest::newRow("pc R negative: the longer arc")
            << "pc" << QByteArray("G2 X10 Y10 R-10") << "1 cw 10 10 0 c 0 10";
        // Turning the other way swaps the centres: around (0,10) the counter-clockwise arc is the
        // one of 90 degrees.
        QTest::newRow("pc R counter-clockwise")
            << "pc" << QByteArray("G3 X10 Y10 R10") << "1 ccw 10 10 0 c 0 10";
        QTest::newRow("pc R half circle")
            << "pc" << QByteArray("G1 X10\nG2 X20 Y0 R5") << "1 feed 10 0 0 | 2 cw 20 0 0 c 15 0";
        // The chord is 10, so R falls 0.0005 short of the 5 it needs. That is accepted without a
        // finding, and the centre is put in the middle of the chord.
        QTest::newRow("pc R within 0.001 of half the chord")
            << "pc" << QByteArray("G2 X10 Y0 R4.9995") << "1 cw 10 0 0 c 5 0";
        QTest::newRow("pc R wins over I and J")
            << "pc" << QByteArray("G2 X10 Y10 I5 J5 R10") << "1 cw 10 10 0 c 10 0";
        QTest::newRow("pc R arc without a chord moves in Z only")
            << "pc" << QByteArray("G1 X5\nG2 X5 Z-1 R3") << "1 feed 5 0 0 | 2 feed 5 0 -1";
        QTest::newRow("pc helical arc")
            << "pc" << QByteArray("G1 X10\nG3 X0 Y10 I-10 J0 Z-2") << "1 feed 10 0 0 | 2 ccw 0 10 -2 c 0 0";
        QTest::newRow("pc compensation block with Z")
            << "pc" << QByteArray("G41 G1 X5 Y5 Z-2") << "1 feed 5 5 -2 comp";
        // The line numbers 1, 2, 3 show that CR LF ends one line and not two.
        QTest::newRow("pc lone CR and CR LF end lines")
            << "pc" << QByteArray("X1\rX2\r\nX3") << "1 rapid 1 0 0 | 2 rapid 2 0 0 | 3 rapid 3 0 0";

        // VM: thousandths, relative centres
        QTest::newRow("vm straight") << "vm" << QByteArray("G1X12500Y-300Z-5000") << "1 feed 12.5 -0.3 -5";
        // End and centre offset are both scaled: 10000 + 5000 thousandths is a centre at 15.
        QTest::newRow("vm clockwise arc")
            << "vm" << QByteArray("G1X10000Y0\nG2X20000Y0I5000J0") << "1 feed 10 0 0 | 2 cw 20 0 0 c 15 0";
        QTest::newRow("vm counter-clockwise arc")
            << "vm" << QByteArray("G3X0Y10000I0J5000") << "1 ccw 0 10 0 c 0 5";
        QTest::newRow("vm full circle")
            << "vm" << QByteArray("G1X1000\nG3X1000Y0I-1000J0") << "1 feed 1 0 0 | 2 ccw 1 0 0 c 0 0 full";
        QTest::newRow("vm left-out coordinates, modal")
            << "vm" << QByteArray("G1X1000Y2000\nY3000") << "1 feed 1 2 0 | 2 feed 1 3 0";
        QTest::newRow("vm compensation block")
            << "vm" << QByteArray("G41X10000Y5000I10000J0") << "1 rapid 10 5 0 comp";
        QTest::newRow("vm comment") << "vm" << QByteArray("G1X1000(X5000)") << "1 feed 1 0 0";
        // Unscaled, a radius of 10000 would put the centre far off; scaled to 10 it gives the same
        // centre as the PC row.
        QTest::newRow("vm R in thousandths")
            << "vm" << QByteArray("G2X10000Y10000R-10000") << "1 cw 10 10 0 c 0 10";

        // MAYAK: the unit, absolute centres
        QTest::newRow("mayak straight") << "mayak" << QByteArray("G1X12.5Y-0.3") << "1 feed 12.5 -0.3 0";
        // I15. is the centre itself. Read as an offset from X10 it would give 25.
        QTest::newRow("mayak clockwise arc")
            << "mayak" << QByteArray("G1X10.Y0\nG2X20.Y0I15.J0") << "1 feed 10 0 0 | 2 cw 20 0 0 c 15 0";
        QTest::newRow("mayak counter-clockwise arc")
            << "mayak" << QByteArray("G1X10.Y5.\nG3X20.Y5.I15.J5.") << "1 feed 10 5 0 | 2 ccw 20 5 0 c 15 5";
        QTest::newRow("mayak full circle") << "mayak" << QByteArray("G1X10.Y5.\nG2X10.Y5.I15.J5.")
                                           << "1 feed 10 5 0 | 2 cw 10 5 0 c 15 5 full";
        // A missing J falls back to the start's Y of 5. With 0 instead, the centre (5,0) would
        // still be equally far from both ends, so only the centre printed here tells the two
        // apart.
        QTest::newRow("mayak left-out J is the start's Y")
            << "mayak" << QByteArray("G1X10.Y5.\nG3X0Y5.I5.") << "1 feed 10 5 0 | 2 ccw 0 5 0 c 5 5";
        QTest::newRow("mayak compensation block")
            << "mayak" << QByteArray("G1X5.\nG41X5.Y2.I12.J5.F100") << "1 feed 5 0 0 | 2 feed 5 2 0 comp";
        QTest::newRow("mayak comment") << "mayak" << QByteArray("G1X1.(Y9.)Y2.") << "1 feed 1 2 0";
        // R is a length, so absolute centres make no difference to it.
        QTest::newRow("mayak R") << "mayak" << QByteArray("G2X10.Y10.R10.") << "1 cw 10 10 0 c 10 0";
    }
    void moves()
    {
        QFETCH(QString, dialect);
        QFETCH(QByteArray, text);
        QFETCH(QString, moves);
        // The optional is dereferenced without a check, so the dialect column must hold a name
        // that dialectFromName knows.
        const Toolpath path = readToolpath(text.toStdString(), *dialectFromName(dialect.toStdString()));
        QCOMPARE(describe(path), moves);
        QCOMPARE(findingsOf(path), QString());
    }

    void findings_data()
    {
        QTest::addColumn<QString>("dialect");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("findings");
        QTest::addColumn<QString>("moves");
        // Around the centre X14 the start lies at radius 4 and the end at 6. The arc is reported
        // but stays in the path.
        QTest::newRow("pc end off the circle") << "pc" << QByteArray("G1 X10\nG2 X20 Y0 I4 J0") << "2 arc"
                                               << "1 feed 10 0 0 | 2 cw 20 0 0 c 14 0";
        // The radii are 5 and 5.001. In binary the difference may fall a hair beside 0.001, and
        // the limit itself must still pass.
        QTest::newRow("pc radius off by exactly 0.001 is fine")
            << "pc" << QByteArray("G1 X10\nG2 X20.001 Y0 I5 J0") << ""
            << "1 feed 10 0 0 | 2 cw 20.001 0 0 c 15 0";
        QTest::newRow("pc radius off by 0.0011")
            << "pc" << QByteArray("G1 X10\nG2 X20.0011 Y0 I5 J0") << "2 arc"
            << "1 feed 10 0 0 | 2 cw 20.0011 0 0 c 15 0";
        QTest::newRow("vm radius off by 1 thousandth is fine")
            << "vm" << QByteArray("G1X10000\nG2X20001Y0I5000J0") << ""
            << "1 feed 10 0 0 | 2 cw 20.001 0 0 c 15 0";
        // The radii are 5 and 5.002, while the row before stops at 5.001: the limit of 0.001 in
        // the unit is one step of this dialect.
        QTest::newRow("vm radius off by 2 thousandths")
            << "vm" << QByteArray("G1X10000\nG2X20002Y0I5000J0") << "2 arc"
            << "1 feed 10 0 0 | 2 cw 20.002 0 0 c 15 0";
        QTest::newRow("mayak end off the circle") << "mayak" << QByteArray("G3X10.Y0I1.J0") << "1 arc"
                                                  << "1 ccw 10 0 0 c 1 0";
        // Only the faulty word is dropped. X keeps its 5 and Y3 is still carried out.
        QTest::newRow("lone sign: the word is left out")
            << "pc" << QByteArray("G1 X5\nG1 X- Y3") << "2 number"
            << "1 feed 5 0 0 | 2 feed 5 3 0";
        QTest::newRow("point without digits") << "pc" << QByteArray("G1 X. Y3") << "1 number"
                                              << "1 feed 0 3 0";
        // Unlike a lone sign or point, a bare letter has no number to be wrong, so no finding is
        // expected.
        QTest::newRow("letter without a number is left out quietly")
            << "pc" << QByteArray("G1 XY3\nX Y4") << ""
            << "1 feed 0 3 0 | 2 feed 0 4 0";
        QTest::newRow("G91: increments, a finding on each G91 block")
            << "pc" << QByteArray("G91 G1 X1 Y1\nX1 Z-1\nG91 Y1\nG90 X5") << "1 g91 | 3 g91"
            << "1 feed 1 1 0 | 2 feed 2 1 -1 | 3 feed 2 2 -1 | 4 feed 5 2 -1";
        // Half the chord is 5, so R4 cannot reach both ends. The centre goes to the middle of the
        // chord, as with R4.9995, but this time with a finding.
        QTest::newRow("R shorter than half the chord: a half circle")
            << "pc" << QByteArray("G2 X10 Y0 R4") << "1 radius"
            << "1 cw 10 0 0 c 5 0";
        // Too large is a finding and the word is dropped, leaving X at 0. Too small, with 400
        // zeros behind the point, simply becomes 0.
        QTest::newRow("number beyond the range of numbers")
            << "pc" << QByteArray("G1 X2" + QByteArray(400, '0') + " Y1\nX0." + QByteArray(400, '0') + "1")
            << "1 number"
            << "1 feed 0 1 0 | 2 feed 0 1 0";
        // The centre would be at 1.7e308 + 1.7e308. The move is left out and its end is not taken
        // over either: the next block starts from X 1.7e308, not from X0.
        QTest::newRow("arc whose centre is beyond the range of numbers")
            << "pc"
            << QByteArray("G1 X17" + QByteArray(307, '0') + "\nG2 X0 Y0 I17" + QByteArray(307, '0') +
                          "\nG1 Y1")
            << "2 undrawable"
            << "1 feed 1.7e+308 0 0 | 3 feed 1.7e+308 1 0";
        // Both ends can be held, but the length between them is 3.4e308, so the move is dropped
        // and X stays where it was.
        QTest::newRow("straight move longer than the range of numbers")
            << "pc" << QByteArray("G1 X17" + QByteArray(307, '0') + "\nX-17" + QByteArray(307, '0') + "\nY1")
            << "2 undrawable"
            << "1 feed 1.7e+308 0 0 | 3 feed 1.7e+308 1 0";
        // The middle line makes no move, so the third starts at X1: its centre is X2, with radii 1
        // and 7.
        QTest::newRow("several findings keep their lines")
            << "pc" << QByteArray("G2 X1 I3\nX+\nG2 X9 I1") << "1 arc | 2 number | 3 arc"
            << "1 cw 1 0 0 c 3 0 | 3 cw 9 0 0 c 2 0";
    }
    void findings()
    {
        QFETCH(QString, dialect);
        QFETCH(QByteArray, text);
        QFETCH(QString, findings);
        QFETCH(QString, moves);
        const Toolpath path = readToolpath(text.toStdString(), *dialectFromName(dialect.toStdString()));
        // Findings are compared before the moves, so a row that fails on both reports the finding.
        QCOMPARE(findingsOf(path), findings);
        QCOMPARE(describe(path), moves);
    }

    void findingsQuoteLongNumbersCut()
    {
        const Toolpath path =
            readToolpath("G1 X-." + std::string(100, '0') + "\nY-" + std::string(400, '9'), Dialect::Pc);
        // The long X is a valid zero and passes quietly; length alone is no fault.
        QCOMPARE(path.findings.size(), std::size_t(1));
        QCOMPARE(path.findings[0].first, std::string("Y"));
        // The quote keeps 40 characters, the sign and 39 digits, and then an ellipsis.
        QCOMPARE(QString::fromStdString(path.findings[0].second), "-" + QString(39, '9') + "\u2026");
        QVERIFY(path.findings[0].outOfRange);
    }

    void compensationWordsAreKept()
    {
        const Toolpath path = readToolpath("G1X1000\nG41X2000Y0I10000J-500\nG42X3000", Dialect::Vm);
        QCOMPARE(path.compensations.size(), std::size_t(2));
        // An index into path.moves, counted from 0, and not a line: the G41 block is the second
        // move.
        QCOMPARE(path.compensations[0].move, std::size_t(1));
        QVERIFY(path.compensations[0].hasI && path.compensations[0].hasJ);
        QCOMPARE(path.compensations[0].i, 10.0);
        QCOMPARE(path.compensations[0].j, -0.5);
        QVERIFY(!path.compensations[1].hasI && !path.compensations[1].hasJ);
    }

    // A compensation block against the move its next block makes.
    void leadInsAreJudged_data()
    {
        QTest::addColumn<QString>("dialect");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("nextLine"); // 0: nothing to judge
        QTest::addColumn<bool>("agrees");
        QTest::addColumn<QString>("towards");
        QTest::newRow("vm: along the next move, past a comment, a Z and an M line")
            << "vm" << QByteArray("G41G1X10000Y10000I50000J0\n(CONTOUR)\nG1Z-2000\nM8\nG1X60000Y10000") << 5
            << true << "+X";
        QTest::newRow("vm: the sign reversed")
            << "vm" << QByteArray("G41G1X10000Y10000I-50000J0\nG1X60000Y10000") << 2 << false << "+X";
        QTest::newRow("vm: zero where the move has a component")
            << "vm" << QByteArray("G42G1X20000Y10000I10000J0\nX30000Y20000") << 2 << false << "+X +Y";
        // Only the signs count: (1,-1) agrees with a move of (30000,-20000). The text uses the
        // minus sign U+2212, not a hyphen.
        QTest::newRow("vm: truncated words keep their signs")
            << "vm" << QByteArray("G42G1X0Y0I1J-1\nX30000Y-20000") << 2 << true << "+X \u2212Y";
        // 99 of 100000 is 0.099 %, so J0 is accepted and only +X is named.
        QTest::newRow("vm: a component under 0.1 % of the move is not judged")
            << "vm" << QByteArray("G41X0Y0I10000J0\nG1X100000Y-99") << 2 << true << "+X";
        QTest::newRow("vm: under G1, I and J of the next block make no arc")
            << "vm" << QByteArray("G42G1X20000Y10000I10000J10000\nX30000Y20000I0J10000") << 2 << true
            << "+X +Y";
        // The circle ends where it starts, so only its tangent gives a direction: clockwise from
        // (10,0) around (0,0) it sets off downwards.
        QTest::newRow("vm: a full circle under G2 with I only")
            << "vm" << QByteArray("G41G1X10000Y0I0J-10000\nG2I-10000") << 2 << true << "\u2212Y";
        QTest::newRow("vm: an arc's tangent, G03 read as G3")
            << "vm"
            << QByteArray(
                   "G1X10000Y0\nG3X20000Y10000I10000J0\nG42G1X20000Y20000\nG21\nG03X10000Y20000I-5000J0")
            << 5 << false << "+Y";
        QTest::newRow("vm: an arc by the motion code in force")
            << "vm"
            << QByteArray("G1X10000Y0\nG3X20000Y10000I10000J0\nG42X20000Y20000I0J5000\nX10000Y20000I-5000J0")
            << 4 << true << "+Y";
        // The chord points along +X, but the half circle around (5,0) leaves at right angles to
        // it, towards +Y.
        QTest::newRow("vm: an R arc")
            << "vm" << QByteArray("G41X0Y0I0J5000\nG2X10000Y0R5000") << 2 << true << "+Y";
        QTest::newRow("mayak: an R arc the other way")
            << "mayak" << QByteArray("G41X0Y0I0J-5.\nG2X10.Y0R5.") << 2 << false << "+Y";
        // I0 J10 points to +Y. Taken as an absolute centre it would lie 80 below the start and
        // point the wrong way.
        QTest::newRow("mayak: a direction, not an absolute centre")
            << "mayak" << QByteArray("G0X-10.Y90.\nG42G1X-10.Y90.I0J10.\nG2X0Y100.I0J90.") << 3 << true
            << "+Y";
        QTest::newRow("vm: the next block does not move")
            << "vm" << QByteArray("G41X5000Y5000I0J0\nX5000Y5000\nG1X9000") << 0 << true << "";
        // The radii are 1 and 9. An arc with that finding gives no direction worth comparing, and
        // I0 J0 goes unreported.
        QTest::newRow("vm: the next block is an arc a controller refuses")
            << "vm" << QByteArray("G41X0Y0I0J0\nG2X10000Y0I1000J0") << 0 << true << "";
        QTest::newRow("vm: a program marker ends the search")
            << "vm" << QByteArray("G41X0Y0I0J0\n%\nG1X10000") << 0 << true << "";
        QTest::newRow("pc: compensation blocks carry no direction")
            << "pc" << QByteArray("G41 X0 Y0\nG1 X10") << 0 << true << "";
    }
    void leadInsAreJudged()
    {
        QFETCH(QString, dialect);
        QFETCH(QByteArray, text);
        QFETCH(int, nextLine);
        QFETCH(bool, agrees);
        QFETCH(QString, towards);
        const Toolpath path = readToolpath(text.toStdString(), *dialectFromName(dialect.toStdString()));
        // Must come before front(), which is undefined on an empty vector.
        QVERIFY(!path.compensations.empty());
        const CompensationWords& block = path.compensations.front();
        QCOMPARE(block.nextLine, nextLine);
        QCOMPARE(block.agrees, agrees);
        QCOMPARE(QString::fromStdString(leadInTowards(block)), towards);
        // Looks for the one kind only, because a program may have other findings, such as the arc
        // in the row above.
        const bool found = std::any_of(path.findings.begin(), path.findings.end(),
                                       [](const Finding& f) { return f.kind == Finding::Kind::LeadIn; });
        // Rows with nothing to judge expect agrees to be true, so they also check that no finding
        // is made.
        QCOMPARE(found, !agrees);
    }

    // The finding stands at the block's line, before the findings of the lines after it.
    void leadInFindingKeepsTheOrderOfLines()
    {
        const Toolpath path = readToolpath("G1X0\nG41X0Y0\nG91\nG90X1000", Dialect::Vm);
        QCOMPARE(findingsOf(path), QStringLiteral("2 leadin | 3 g91"));
        const Finding& leadIn = path.findings.front();
        // Words missing from the block are quoted as zeros.
        QCOMPARE(leadIn.first, std::string("I0 J0"));
        QCOMPARE(leadIn.second, std::string("+X"));
        QCOMPARE(leadIn.nextLine, 4);
    }

    void boundsHoldArcExtents_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QRectF>("bounds"); // left, bottom, width, height
        // The box reaches down to Y0 because the origin counts, though both moves end at Y2.
        QTest::newRow("straight moves and the start point")
            << QByteArray("G1 X5 Y2\nX-3") << QRectF(-3, 0, 8, 2);
        // Both ends lie on Y0, so the height of 10 can only come from the top of the arc. The next
        // row turns the other way and reaches -10 instead.
        QTest::newRow("upper half circle")
            << QByteArray("G1 X10\nG3 X-10 Y0 I-10 J0") << QRectF(-10, 0, 20, 10);
        QTest::newRow("lower half circle, clockwise")
            << QByteArray("G1 X10\nG2 X-10 Y0 I-10 J0") << QRectF(-10, -10, 20, 10);
        QTest::newRow("full circle") << QByteArray("G1 X10\nG2 I-10") << QRectF(-10, -10, 20, 20);
        // The full circle would reach -10, but this quarter passes none of its far points, and the
        // box is that of its ends.
        QTest::newRow("short arc stays inside")
            << QByteArray("G1 X10\nG3 X0 Y10 I-10 J0") << QRectF(0, 0, 10, 10);
    }
    void boundsHoldArcExtents()
    {
        QFETCH(QByteArray, text);
        QFETCH(QRectF, bounds);
        const PathBounds b = readToolpath(text.toStdString(), Dialect::Pc).bounds;
        // QRectF's == allows for small rounding, which the computed extremes of an arc need.
        QCOMPARE(QRectF(b.minX, b.minY, b.maxX - b.minX, b.maxY - b.minY), bounds);
    }

    void totals_data()
    {
        QTest::addColumn<QString>("dialect");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<double>("rapid");
        QTest::addColumn<double>("feed");
        QTest::addColumn<double>("minutes");
        QTest::addColumn<double>("untimed"); // feed length made without F
        QTest::addColumn<double>("minZ");
        QTest::addColumn<double>("maxZ");
        const double pi = std::numbers::pi;
        // The length is the root of 9 + 16 + 144, 13, and 13 / 100 is 0.13 minutes. The lowest Z
        // is 0 because the start counts.
        QTest::newRow("straight move in three axes")
            << "pc" << QByteArray("G1 X3 Y4 Z12 F100") << 0.0 << 13.0 << 0.13 << 0.0 << 0.0 << 12.0;
        QTest::newRow("rapids are not timed")
            << "pc" << QByteArray("G0 X10 F50\nG1 X20") << 10.0 << 10.0 << 0.2 << 0.0 << 0.0 << 0.0;
        // Each move uses the F in force at its own block: 10 / 200 + 20 / 100 = 0.25.
        QTest::newRow("F is modal, also from a line without a move")
            << "pc" << QByteArray("F200\nG1 X10\nX30 F100") << 0.0 << 30.0 << 0.25 << 0.0 << 0.0 << 0.0;
        // F0 brings back the state without a feed: 10 before F100 and 5 after F0 are untimed. All
        // 25 still count as feed length.
        QTest::newRow("feed before any F is not timed")
            << "pc" << QByteArray("G1 X10\nX20 F100\nF0\nX25") << 0.0 << 25.0 << 0.1 << 15.0 << 0.0 << 0.0;
        QTest::newRow("F in a comment is no F")
            << "pc" << QByteArray("G1 X10 (F100)") << 0.0 << 10.0 << 0.0 << 10.0 << 0.0 << 0.0;
        QTest::newRow("half circle along its curve")
            << "pc" << QByteArray("G1 X10 F10\nG3 X20 Y0 I5 J0") << 0.0 << 10 + 5 * pi << (10 + 5 * pi) / 10
            << 0.0 << 0.0 << 0.0;
        QTest::newRow("full circle") << "pc" << QByteArray("G1 X10 F10\nG2 I5") << 0.0 << 10 + 10 * pi
                                     << (10 + 10 * pi) / 10 << 0.0 << 0.0 << 0.0;
        // Unrolled, the helix is the hypotenuse of the circumference 10 * pi and the rise of 3.
        QTest::newRow("helical full circle includes its rise")
            << "pc" << QByteArray("G1 X10 F10\nG2 I5 Z-3") << 0.0 << 10 + std::hypot(10 * pi, 3.0)
            << (10 + std::hypot(10 * pi, 3.0)) / 10 << 0.0 << -3.0 << 0.0;
        // The ends lie a quarter turn apart at radius 5; the longer way is three quarters, 1.5 *
        // pi * 5.
        QTest::newRow("three quarters by a negative R")
            << "pc" << QByteArray("G1 X10 F10\nG2 X15 Y5 R-5") << 0.0 << 10 + 7.5 * pi << (10 + 7.5 * pi) / 10
            << 0.0 << 0.0 << 0.0;
        QTest::newRow("mayak centre is absolute")
            << "mayak" << QByteArray("G1 X10. F10\nG3 X20. Y0 I15. J0") << 0.0 << 10 + 5 * pi
            << (10 + 5 * pi) / 10 << 0.0 << 0.0 << 0.0;
        // Coordinates are divided by 1000, F is not: the feed move covers 10 in X and 55 in Z,
        // from 50 down to -5, at 100.
        QTest::newRow("vm lengths in the unit, F as written")
            << "vm" << QByteArray("G0 Z50000\nG1 X10000 Z-5000 F100") << 50.0 << std::hypot(10.0, 55.0)
            << std::hypot(10.0, 55.0) / 100 << 0.0 << -5.0 << 50.0;
        QTest::newRow("compensation block as the move it is")
            << "pc" << QByteArray("G1 F100\nG41 X10 I1 J0") << 0.0 << 10.0 << 0.1 << 0.0 << 0.0 << 0.0;
        // Adding the second move would make the sum infinite. The first stays, untimed for want of
        // an F.
        QTest::newRow("undrawable move counts nothing")
            << "pc" << QByteArray("G1 X17" + QByteArray(307, '0') + "\nX-17" + QByteArray(307, '0')) << 0.0
            << 1.7e308 << 0.0 << 1.7e308 << 0.0 << 0.0;
    }
    void totals()
    {
        QFETCH(QString, dialect);
        QFETCH(QByteArray, text);
        QFETCH(double, rapid);
        QFETCH(double, feed);
        QFETCH(double, minutes);
        QFETCH(double, untimed);
        QFETCH(double, minZ);
        QFETCH(double, maxZ);
        const PathTotals t = readToolpath(text.toStdString(), *dialectFromName(dialect.toStdString())).totals;
        // Relative for large values and absolute below 1, so that an expected 0.0 still leaves
        // some room; b is the expected value.
        auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); };
        QVERIFY2(near(t.rapidLength, rapid), qPrintable(QString::number(t.rapidLength, 'g', 17)));
        QVERIFY2(near(t.feedLength, feed), qPrintable(QString::number(t.feedLength, 'g', 17)));
        QVERIFY2(near(t.feedMinutes, minutes), qPrintable(QString::number(t.feedMinutes, 'g', 17)));
        QVERIFY2(near(t.untimedFeedLength, untimed),
                 qPrintable(QString::number(t.untimedFeedLength, 'g', 17)));
        QCOMPARE(t.minZ, minZ);
        QCOMPARE(t.maxZ, maxZ);
    }

    void movesOfALine()
    {
        const Toolpath path = readToolpath("X1\n(c)\nX2\nX3", Dialect::Pc);
        QCOMPARE(path.firstMoveFromLine(1), std::size_t(0));
        QCOMPARE(path.firstMoveFromLine(2), std::size_t(1));
        QCOMPARE(path.firstMoveFromLine(4), std::size_t(2));
        QCOMPARE(path.firstMoveFromLine(5), std::size_t(3));
    }

    void anyBytesGiveAPath()
    {
        // Puts each byte value between a letter and its number, behind a letter and inside a
        // comment. Some of them change the structure: CR and LF break the line, and brackets open
        // or close comments.
        std::string text;
        for (int b = 0; b < 256; ++b)
            text +=
                "G2 X" + std::string(1, char(b)) + "1 I" + std::string(1, char(b)) + " (" + char(b) + "\n";
        // The text ends in a bare letter with no line end, so reading a number must stop at the
        // end of the input.
        text += "G1 X1e400\nG1 Y-1e-400\nG3 I0 J0 X";
        const Toolpath path = readToolpath(text, Dialect::Mayak);
        // Which moves result is left open; the point is that reading comes to an end and still
        // yields both moves and findings.
        QVERIFY(!path.moves.empty());
        QVERIFY(!path.findings.empty());
    }
};

// This file has a main() of its own, so it is built as a program separate from the other test.
QTEST_APPLESS_MAIN(tst_Toolpath)
#include "tst_Toolpath.moc"

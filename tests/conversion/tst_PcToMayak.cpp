#include "common/ProgramLines.h"
#include "conversion/ConversionError.h"
#include "conversion/MayakToVm.h"
#include "conversion/PcToMayak.h"
#include "conversion/PcToVm.h"
#include "conversion/VmToMayak.h"

#include "ConversionHarness.h"

using namespace prelvan;

namespace {

// Fixes the routine and the conversion kind for the harness function of the same name. The leading
// :: is needed, since the plain name would find this function instead. state is taken by reference
// so that a later call continues from the points this one leaves.
std::vector<std::string> convertProgram(std::vector<std::string> program, ConversionState& state)
{
    return ::convertProgram(&ConvertPcToMayak, ConversionKind::PcToMayak, std::move(program), state);
}

} // namespace

class tst_PcToMayak : public QObject {
    Q_OBJECT
private slots:
    void block_data()
    {
        QTest::addColumn<Points>("before");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("next"); // null: the block is the last line
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<Points>("after");

        const Points origin{0, 0, 0, 0};
        QTest::newRow("percent line left alone")
            << Points{1, 2, 3, 4} << QByteArray("G41X5I%") << QByteArray("G2I1J1") << QByteArray("G41X5I%")
            << Points{1, 2, 3, 4};
        // A line with $ or % is passed through and also leaves the points alone, so X9 does not
        // become the current X.
        QTest::newRow("dollar line left alone")
            << Points{1, 2, 3, 4} << QByteArray("$G2X9I1J1") << QByteArray() << QByteArray("$G2X9I1J1")
            << Points{1, 2, 3, 4};
        QTest::newRow("straight move unchanged")
            << origin << QByteArray("G1X12.5Y-0.3F200") << QByteArray() << QByteArray("G1X12.5Y-0.3F200")
            << Points{12.5, -0.3, 12.5, -0.3};
        // The centre is the previous point plus the offsets: 10 + 5 = 15 and 5 + 0 = 5.
        QTest::newRow("ordinary arc gets absolute centre")
            << Points{0, 0, 10, 5} << QByteArray("G2X20Y5I5J0") << QByteArray()
            << QByteArray("G2X20Y5I15.J5.") << Points{20, 5, 20, 5};
        QTest::newRow("arc without coordinates")
            << Points{10, 5, 10, 5} << QByteArray("G3I-5J0") << QByteArray() << QByteArray("G3X10.Y5.I5.J5.")
            << Points{10, 5, 10, 5};
        QTest::newRow("J without I adds no coordinates")
            << Points{10, 5, 10, 5} << QByteArray("G1J3") << QByteArray() << QByteArray("G1J8.")
            << Points{10, 5, 10, 5};
        // An exact zero is written as 0 without a point, unlike other whole values such as I1.
        // here.
        QTest::newRow("explicit X from zero has no point") << origin << QByteArray("G2Y1I1J0") << QByteArray()
                                                           << QByteArray("G2X0Y1I1.J0") << Points{0, 1, 0, 1};
        QTest::newRow("explicit X is not rounded")
            << Points{12.3456, 0, 0, 0} << QByteArray("G2Y1I1J0") << QByteArray()
            << QByteArray("G2X12.3456Y1I1.J0") << Points{12.3456, 1, 12.3456, 1};
        QTest::newRow("bare I stays, J converted")
            << Points{0, 0, 0, 5} << QByteArray("G2X20Y5IJ3") << QByteArray() << QByteArray("G2X20Y5IJ8.")
            << Points{20, 5, 20, 5};
        QTest::newRow("rewritten words rounded to three decimals")
            << Points{0, 0, 1, 0} << QByteArray("G2X2Y0I0.12345J-0.0004") << QByteArray()
            << QByteArray("G2X2Y0I1.123J0.") << Points{2, 0, 2, 0};

        QTest::newRow("compensation, straight: I and J added")
            << origin << QByteArray("G41G1X10Y5") << QByteArray("G1X30Y5") << QByteArray("G41G1X10Y5I20.J0")
            << Points{10, 5, 10, 5};
        QTest::newRow("compensation, straight: I and J replaced")
            << origin << QByteArray("G41G1X10Y5I0J0") << QByteArray("G1X30Y5")
            << QByteArray("G41G1X10Y5I20.J0") << Points{10, 5, 10, 5};
        QTest::newRow("compensation, straight: I and J in front of M")
            << origin << QByteArray("G41X10Y5M3") << QByteArray("G1X20Y7") << QByteArray("G41X10Y5I10.J2.M3")
            << Points{10, 5, 10, 5};
        // The differences are 10.0004 and 0.00049. The second becomes a plain J0, without the
        // point that a rewritten arc centre keeps when it rounds to zero.
        QTest::newRow("compensation, straight: appended I and J rounded")
            << origin << QByteArray("G41X10Y5") << QByteArray("G1X20.0004Y5.00049")
            << QByteArray("G41X10Y5I10.J0") << Points{10, 5, 10, 5};
        QTest::newRow("compensation, straight: appended J keeps three decimals")
            << origin << QByteArray("G41X10Y5") << QByteArray("G1Y17.34567")
            << QByteArray("G41X10Y5I0J12.346") << Points{10, 5, 10, 5};
        QTest::newRow("compensation without X and Y, words appended")
            << Points{10, 5, 0, 0} << QByteArray("G41") << QByteArray("G1X10Y5")
            << QByteArray("G41X10.Y5.I0J0") << Points{10, 5, 10, 5};
        QTest::newRow("compensation, last line") << origin << QByteArray("G41X10Y5") << QByteArray()
                                                 << QByteArray("G41X10Y5I0J0") << Points{10, 5, 10, 5};
        // Before an arc the words give the starting direction, which is the centre offset turned
        // by a quarter. For G2 the offset (I, J) becomes (-J, I), so (5, 0) gives (0, 5).
        QTest::newRow("compensation, arc: I and J appended")
            << origin << QByteArray("G42G1X10Y0") << QByteArray("G2X20Y0I5J0")
            << QByteArray("G42G1X10Y0I0J5.") << Points{10, 0, 10, 0};
        QTest::newRow("compensation, arc written G02")
            << origin << QByteArray("G42G1X10Y0") << QByteArray("G02X20Y0I5J0")
            << QByteArray("G42G1X10Y0I0J5.") << Points{10, 0, 10, 0};
        QTest::newRow("compensation, arc: I and J in front of F")
            << origin << QByteArray("G41G1X10Y5F200") << QByteArray("G2X20Y5I5J0")
            << QByteArray("G41G1X10Y5I0J5.F200") << Points{10, 5, 10, 5};
        QTest::newRow("compensation, arc: sign turns I value")
            << origin << QByteArray("G41X0Y0") << QByteArray("G2X10Y-10I0J-10") << QByteArray("G41X0Y0I10.J0")
            << Points{0, 0, 0, 0};
        // G3 turns the other way, from (I, J) to (J, -I): (0, 1) gives (1, 0). The old I9 and J9
        // are replaced, not added to.
        QTest::newRow("compensation, arc: existing words replaced")
            << origin << QByteArray("G41X1Y2I9J9") << QByteArray("G3X1Y4I0J1") << QByteArray("G41X1Y2I1.J0")
            << Points{1, 2, 1, 2};
        // The number has eleven characters and is read whole: the current X becomes 12345.678, and
        // the text of the word stays as written.
        QTest::newRow("number running past the window after its exponent")
            << origin << QByteArray("G1X12345678E-3") << QByteArray() << QByteArray("G1X12345678E-3")
            << Points{12345.678, 0, 12345.678, 0};
        // The old number is eleven characters long; if fewer were replaced, the end of its
        // exponent would remain after the new I0.
        QTest::newRow("compensation overwrites the whole of a long I")
            << origin << QByteArray("G41X0Y0I000000000E1") << QByteArray() << QByteArray("G41X0Y0I0J0")
            << origin;
    }
    void block()
    {
        QFETCH(Points, before);
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, next);
        QFETCH(QByteArray, result);
        QFETCH(Points, after);

        const BlockResult r = convertBlock(&ConvertPcToMayak, ConversionKind::PcToMayak, before, line, next);
        QCOMPARE_TEXT(r.line, str(result));
        QCOMPARE(r.state.CurX, after.CurX);
        QCOMPARE(r.state.CurY, after.CurY);
        QCOMPARE(r.state.PrevX, after.PrevX);
        QCOMPARE(r.state.PrevY, after.PrevY);
        // Only a compensation block that is the last line leaves an empty line behind it.
        const bool appends = next.isNull() && (line.contains("G41") || line.contains("G42")) &&
                             !line.contains('%') && !line.contains('$');
        // Counts the block, the following line if there is one, and the added empty line. next
        // must be null, not just empty, to mean that no line follows.
        QCOMPARE(r.lineCount, (next.isNull() ? 1 : 2) + (appends ? 1 : 0));
        if (appends)
            QCOMPARE_TEXT(r.lastLine, "");
    }

    void wiredIntoTheConversionTable()
    {
        // Each kind must lead to its own routine, and None to a null pointer.
        QVERIFY(conversionRoutine(ConversionKind::PcToMayak) == &ConvertPcToMayak);
        QVERIFY(conversionRoutine(ConversionKind::PcToVm) == &ConvertPcToVm);
        QVERIFY(conversionRoutine(ConversionKind::VmToMayak) == &ConvertVmToMayak);
        QVERIFY(conversionRoutine(ConversionKind::MayakToVm) == &ConvertMayakToVm);
        QVERIFY(conversionRoutine(ConversionKind::None) == nullptr);
    }

    void compensationArcSetsSigns()
    {
        // The routine looks up the following arc in this list, so the block is given both here at
        // index 0 and as the separate line that gets rewritten.
        WorkLinesOf lines(std::vector<std::string>{"G42G1X10Y0", "G2X20Y0I5J0"});
        std::string valueText;
        ConversionState s;
        ConversionRun run{lines, 0, valueText, s, ConversionKind::PcToMayak};
        std::string line = "G42G1X10Y0";
        ConvertPcToMayak(line, run);
        QCOMPARE(s.ArcSignA, 1.0);
        QCOMPARE(s.ArcSignB, 1.0);
        QCOMPARE(s.ArcJ, 0.0); // the I value written
        QCOMPARE(s.ArcI, 5.0); // the J value written
    }

    void unreadableNumbers_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("next");
        QTest::addColumn<QByteArray>("valueText");
        // For a number in the converted line the error text holds just the characters that belong
        // to it, here the sign alone, and it is empty when no number starts there.
        QTest::newRow("lone sign") << QByteArray("G1X-Y2") << QByteArray() << QByteArray("-");
        QTest::newRow("blank then no number") << QByteArray("G1X Y2") << QByteArray() << QByteArray("");
        QTest::newRow("blanks to end of line") << QByteArray("G1X5Y   ") << QByteArray() << QByteArray("");
        QTest::newRow("out of range") << QByteArray("G1X9E999") << QByteArray() << QByteArray("9E999");
        // 1.7E308 is readable by itself, so the failure comes from adding the start point; the
        // error still names the text of the word.
        QTest::newRow("sum beyond double")
            << QByteArray("G2I1.7E308J0") << QByteArray() << QByteArray("1.7E308");
        // Numbers taken from the following line are reported differently: the text is filled with
        // blanks to ten characters, so a bare X gives ten blanks.
        QTest::newRow("next arc without I number")
            << QByteArray("G41X1Y1") << QByteArray("G2I-J1") << QByteArray("-         ");
        QTest::newRow("next move with bare X")
            << QByteArray("G41X1Y1") << QByteArray("G1X") << QByteArray("          ");
    }
    void unreadableNumbers()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, next);
        QFETCH(QByteArray, valueText);
        QCOMPARE_TEXT(errorTextOf(&ConvertPcToMayak, ConversionKind::PcToMayak, line, next), str(valueText));
    }

    void stateCarriesOverToNextRun()
    {
        ConversionState state;
        // The second block starts at X10 Y2, which makes its centre 10 + 20 = 30 and 2 - 2 = 0.
        // The final G41 has no move after it, so it gets zeros and an empty line is added.
        const auto first = convertProgram({"G1X10Y2", "G2X50Y0I20J-2", "G41X50Y0"}, state);
        QCOMPARE(first, (std::vector<std::string>{"G1X10Y2", "G2X50Y0I30.J0", "G41X50Y0I0J0", ""}));
        QCOMPARE(state.CurX, 50.0);
        QCOMPARE(state.PrevX, 50.0); // where the last block, a compensation block, ends
        // The same state is passed again, so the arc starts from X50 Y0: both coordinates are
        // filled in and the centre X is 50 + 5 = 55.
        const auto second = convertProgram({"G2I5J0", "G1X1Y1"}, state);
        QCOMPARE(second, (std::vector<std::string>{"G2X50.Y0I55.J0", "G1X1Y1"}));
    }

    // A compensation block's I and J point along the move that follows it.
    void leadIn_data()
    {
        addLeadInColumns();
        QTest::newRow("straight, past a comment")
            << QStringList{"G41G1X10Y10", "(CONTOUR)", "G1X60Y10"} << 0 << QByteArray("G41G1X10Y10I50.J0");
        QTest::newRow("straight, I and J in front of F")
            << QStringList{"G41G1X10Y10F200", "G1X30Y20"} << 0 << QByteArray("G41G1X10Y10I20.J10.F200");
        QTest::newRow("arc: the direction, not an absolute centre")
            << QStringList{"G42G1X10Y0", "G2X20Y0I5J0"} << 0 << QByteArray("G42G1X10Y0I0J5.");
        // The block has no coordinates of its own, so X-10 and Y90 come from the move before it.
        // The offset (10, 0) of the G2 arc turns into (0, 10).
        QTest::newRow("arc away from the origin") << QStringList{"G1X-10Y90", "/G42D10", "G2X0Y100I10J0"} << 1
                                                  << QByteArray("/G42D10X-10.Y90.I0J10.");
        QTest::newRow("last line") << QStringList{"G41X10Y5"} << 0 << QByteArray("G41X10Y5I0J0");
        QTest::newRow("without X and Y after a move")
            << QStringList{"G1X10Y5", "G41", "G1X10Y5"} << 1 << QByteArray("G41X10.Y5.I0J0");
        QTest::newRow("straight along X")
            << QStringList{"G41G1X10Y5", "G1X30Y5"} << 0 << QByteArray("G41G1X10Y5I20.J0");
        // A missing J counts as zero: for G3 the offset (-10, 0) turns into (0, 10).
        QTest::newRow("arc with I alone")
            << QStringList{"G41G1X10Y0", "G3I-10"} << 0 << QByteArray("G41G1X10Y0I0J10.");
        // The centre has to be worked out from the radius. Ends 10 apart with R5 form a half
        // circle around (5, 0), and the offset (5, 0) turns into (0, 5).
        QTest::newRow("arc written with R")
            << QStringList{"G41X0Y0", "G2X10Y0R5"} << 0 << QByteArray("G41X0Y0I0J5.");
        // With equal ends a radius does not fix a centre, so no direction can be given and both
        // words are zero.
        QTest::newRow("R arc that ends where it starts is no arc")
            << QStringList{"G41X5Y5", "G2X5Y5R3"} << 0 << QByteArray("G41X5Y5I0J0");
    }
    void leadIn() { checkLeadIn(&ConvertPcToMayak, ConversionKind::PcToMayak); }
};

// The moc include must stay below the class, whose definition it uses.
QTEST_APPLESS_MAIN(tst_PcToMayak)
#include "tst_PcToMayak.moc"

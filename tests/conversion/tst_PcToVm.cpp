#include "conversion/PcToVm.h"

#include "ConversionHarness.h"

using namespace prelvan;

// Fixes the converter and its kind at compile time, so a test passes only the start positions, the
// line and the next line.
constexpr auto convert = convertWith<&ConvertPcToVm, ConversionKind::PcToVm>;

class tst_PcToVm : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs slots by name: this one fills the table, then block() runs once for each row.
    void block_data()
    {
        QTest::addColumn<Points>("before");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("next"); // null: the block is the last line
        QTest::addColumn<QByteArray>("result");
        // The four values are CurX, CurY, PrevX, PrevY in scaled units. A straight move ends with
        // both pairs equal: G1X12.5Y-0.3 leaves 12500, -300 in each.
        QTest::addColumn<Points>("after");

        const Points origin{0, 0, 0, 0};
        QTest::newRow("percent line left alone")
            << Points{1, 2, 3, 4} << QByteArray("G41X5I%") << QByteArray("G2I1J1") << QByteArray("G41X5I%")
            << Points{1, 2, 3, 4};
        QTest::newRow("dollar line left alone")
            << Points{1, 2, 3, 4} << QByteArray("$G2X9I1J1") << QByteArray() << QByteArray("$G2X9I1J1")
            << Points{1, 2, 3, 4};
        QTest::newRow("straight move scaled, F untouched")
            << origin << QByteArray("N10G1X12.5Y-0.3F200") << QByteArray()
            << QByteArray("N10G1X12500Y-300F200") << Points{12500, -300, 12500, -300};
        // As doubles, 1.001 times 1000 can land just below 1001, and truncation would then write
        // 1000. Shifting the decimal point in the text avoids that.
        QTest::newRow("scaling is exact on the decimal text")
            << origin << QByteArray("G1X1.001Y10.001") << QByteArray() << QByteArray("G1X1001Y10001")
            << Points{1001, 10001, 1001, 10001};
        // -12.3456 scales to -12345.6 and becomes -12345, where rounding down would give -12346.
        // -0.0004 scales to -0.4 and must come out as a plain 0.
        QTest::newRow("truncated toward zero, never -0")
            << origin << QByteArray("G1X-12.3456Y-0.0004") << QByteArray() << QByteArray("G1X-12345Y0")
            << Points{-12345, 0, -12345, 0};
        QTest::newRow("positive fraction truncated") << origin << QByteArray("G1X12.3456") << QByteArray()
                                                     << QByteArray("G1X12345") << Points{12345, 0, 12345, 0};
        QTest::newRow("Z, K scaled, A becomes U") << origin << QByteArray("G1Z-5K2.5A90") << QByteArray()
                                                  << QByteArray("G1Z-5000K2500U90000") << origin;
        // The letter changes to U only together with a scaled number, so a bare A passes through.
        QTest::newRow("A without a number keeps its letter")
            << origin << QByteArray("G1X1A") << QByteArray() << QByteArray("G1X1000A")
            << Points{1000, 0, 1000, 0};
        QTest::newRow("blank before the number goes with it")
            << origin << QByteArray("G1X 10") << QByteArray() << QByteArray("G1X10000")
            << Points{10000, 0, 10000, 0};
        // With no number to read, CurX stays 7, and PrevX takes that 7 at the end of the block.
        QTest::newRow("X without a number stays, CurX kept")
            << Points{7, 8, 0, 0} << QByteArray("G1XY2") << QByteArray() << QByteArray("G1XY2000")
            << Points{7, 2000, 7, 2000};
        // The inserted X1000 goes into the text only. CurX stays 0, and the block's end copies
        // that 0 into PrevX.
        QTest::newRow("arc: missing X from PrevX in front of Y")
            << Points{0, 0, 1000, 0} << QByteArray("G2Y5I2J0") << QByteArray()
            << QByteArray("G2X1000Y5000I2000J0") << Points{0, 5000, 0, 5000};
        QTest::newRow("arc: missing X and Y in front of I")
            << Points{0, 0, 1000, 2000} << QByteArray("G3I5J0") << QByteArray()
            << QByteArray("G3X1000Y2000I5000J0") << origin;
        // I0.0005 scales to 0.5 and becomes 0; J-1.0015 scales to -1001.5 and becomes -1001. The
        // start point is not added to either.
        QTest::newRow("arc: centre stays relative, truncated")
            << origin << QByteArray("G2X1Y1I0.0005J-1.0015") << QByteArray()
            << QByteArray("G2X1000Y1000I0J-1001") << Points{1000, 1000, 1000, 1000};
        QTest::newRow("J without I makes nothing explicit")
            << Points{0, 0, 1000, 2000} << QByteArray("G2J1") << QByteArray() << QByteArray("G2J1000")
            << origin;
        QTest::newRow("R scaled as Z")
            << Points{10000, 0, 10000, 0} << QByteArray("G2X20Y0R5") << QByteArray()
            << QByteArray("G2X20000Y0R5000") << Points{20000, 0, 20000, 0};
        QTest::newRow("R truncated, after K")
            << origin << QByteArray("G3X1Y1R-2.0005K1") << QByteArray()
            << QByteArray("G3X1000Y1000R-2000K1000") << Points{1000, 1000, 1000, 1000};

        QTest::newRow("compensation, straight")
            << origin << QByteArray("G41X10Y5") << QByteArray("G1X20Y5")
            << QByteArray("G41X10000Y5000I10000J0") << Points{10000, 5000, 10000, 5000};
        QTest::newRow("compensation, straight: increment truncated")
            << origin << QByteArray("G41X0Y0") << QByteArray("G1X0.0019Y-0.0019")
            << QByteArray("G41X0Y0I1J-1") << origin;
        // A missing coordinate is where the block starts, never the next block's: I and J then
        // point along the next move from there.
        QTest::newRow("compensation without coordinates stays at the current point")
            << origin << QByteArray("G42") << QByteArray("G1X20Y5") << QByteArray("G42X0Y0I20000J5000")
            << origin;
        // The step is measured in scaled units from the point filled in: 95000 - 112000 = -17000
        // and 8000 + 2000 = 10000.
        QTest::newRow("compensation without coordinates after a rapid")
            << Points{112000, -2000, 112000, -2000} << QByteArray("G41") << QByteArray("G1X95Y8")
            << QByteArray("G41X112000Y-2000I-17000J10000") << Points{112000, -2000, 112000, -2000};
        // Truncation comes after the subtraction: 1000.5 - 7000 = -5999.5 gives -5999. Cutting the
        // next X to 1000 first would give -6000.
        QTest::newRow("compensation with one axis moves along it only")
            << Points{7000, 8000, 7000, 8000} << QByteArray("G42Y0") << QByteArray("G1X1.0005Y0")
            << QByteArray("G42X7000Y0I-5999J0") << Points{7000, 0, 7000, 0};
        // Cur and Prev differ here to show which pair is used: X and Y come from PrevX and PrevY,
        // not from 7 and 8. A next block without X or Y adds no step, hence I0J0.
        QTest::newRow("compensation: next block without X or Y gives PrevX, PrevY")
            << Points{7, 8, 3000, 4000} << QByteArray("G41") << QByteArray("G1Z5")
            << QByteArray("G41X3000Y4000I0J0") << Points{3000, 4000, 3000, 4000};
        QTest::newRow("compensation, last line")
            << Points{7, 8, 3000, 4000} << QByteArray("G41") << QByteArray()
            << QByteArray("G41X3000Y4000I0J0") << Points{3000, 4000, 3000, 4000};
        QTest::newRow("compensation: I in front of F, then J in front of F")
            << origin << QByteArray("G41X10Y5F100M3") << QByteArray("G1X12Y6")
            << QByteArray("G41X10000Y5000I2000J1000F100M3") << Points{10000, 5000, 10000, 5000};
        // The old J7 is not scaled to 7000; its number gives way to the step 6 - 5, written as
        // 1000.
        QTest::newRow("compensation: I goes in front of an existing J")
            << origin << QByteArray("G41X10Y5J7") << QByteArray("G1X12Y6")
            << QByteArray("G41X10000Y5000I2000J1000") << Points{10000, 5000, 10000, 5000};
        QTest::newRow("compensation: bare I and J keep their places")
            << origin << QByteArray("G41X10Y5IJ") << QByteArray("G1X20Y5")
            << QByteArray("G41X10000Y5000I10000J0") << Points{10000, 5000, 10000, 5000};
        QTest::newRow("compensation: Z scaled after I and J")
            << origin << QByteArray("G41X10Y5Z-2") << QByteArray("G1X20Y5")
            << QByteArray("G41X10000Y5000Z-2000I10000J0") << Points{10000, 5000, 10000, 5000};
        QTest::newRow("compensation: Z, A, K, R scaled, A becomes U")
            << origin << QByteArray("G41X10Y5Z-2.0005A3K1R0.5") << QByteArray("G1X10Y5")
            << QByteArray("G41X10000Y5000Z-2000U3000K1000R500I0J0") << Points{10000, 5000, 10000, 5000};
        QTest::newRow("compensation, arc: Z scaled in front of F")
            << origin << QByteArray("G41X0Y0Z1F100") << QByteArray("G3X10Y10I0J10")
            << QByteArray("G41X0Y0Z1000I10000J0F100") << origin;
        // The arc flag makes X and Y explicit from PrevX/PrevY before the block is known to be a
        // compensation block; CurX/CurY stay, and the increment is measured from them.
        QTest::newRow("compensation with I: coordinates from PrevX, PrevY")
            << Points{0, 0, 1000, 2000} << QByteArray("G41IJ") << QByteArray("G1X5Y5")
            << QByteArray("G41X1000Y2000I5000J5000") << origin;
        QTest::newRow("compensation, arc G3")
            << Points{0, 0, 7, 8} << QByteArray("G41X0Y0") << QByteArray("G3X10Y10I0J10")
            << QByteArray("G41X0Y0I10000J0") << origin;
        QTest::newRow("compensation, arc G2: sign turns the I value")
            << Points{0, 0, 7, 8} << QByteArray("G42X0Y0") << QByteArray("G2X10Y-10I0J-10")
            << QByteArray("G42X0Y0I10000J0") << origin;
        QTest::newRow("compensation, arc: exact scaling")
            << origin << QByteArray("G41X0Y0") << QByteArray("G3X1Y1I0J1.001") << QByteArray("G41X0Y0I1001J0")
            << origin;
        // The turned values are truncated too: J1.0019 gives 1001.9 and so I1001, while I-0.0009
        // gives 0.9 and so J0.
        QTest::newRow("compensation, arc: truncated")
            << origin << QByteArray("G41X0Y0") << QByteArray("G3X1Y1I-0.0009J1.0019")
            << QByteArray("G41X0Y0I1001J0") << origin;
        QTest::newRow("compensation, arc: existing words replaced")
            << Points{0, 0, 7, 8} << QByteArray("G41X1Y2I9J9F5") << QByteArray("G3X1Y4I0J2")
            << QByteArray("G41X1000Y2000I2000J0F5") << Points{1000, 2000, 1000, 2000};
        // The number has eleven characters, and the whole of it must be read and replaced.
        // 12345678E-3 is 12345.678, which scales to 12345678; a last digit left behind would show
        // up after it.
        QTest::newRow("number running past the window after its exponent")
            << origin << QByteArray("G1X12345678E-3") << QByteArray() << QByteArray("G1X12345678")
            << Points{12345678, 0, 12345678, 0};
        QTest::newRow("compensation overwrites the whole of a long I")
            << origin << QByteArray("G41X0Y0I000000000E1") << QByteArray() << QByteArray("G41X0Y0I0J0")
            << origin;
        QTest::newRow("compensation: increment to the next block written whole")
            << origin << QByteArray("G41") << QByteArray("G1X12345678.9")
            << QByteArray("G41X0Y0I12345678900J0") << origin;
        QTest::newRow("compensation: I and J written whole")
            << origin << QByteArray("G41X0Y0") << QByteArray("G1X12345678.9Y-12345678.9")
            << QByteArray("G41X0Y0I12345678900J-12345678900") << origin;
        // The G2 centre vector I1.5J0 turns into I0J1500. The arc's end point X10Y8 plays no part
        // in that.
        QTest::newRow("compensation before an arc keeps the current point")
            << Points{7000, 8000, 7000, 8000} << QByteArray("G41") << QByteArray("G2X10Y8I1.5J0")
            << QByteArray("G41X7000Y8000I0J1500") << Points{7000, 8000, 7000, 8000};
        QTest::newRow("compensation before a block with an I keeps the current point")
            << Points{7000, 8000, 7000, 8000} << QByteArray("G41") << QByteArray("G1X10Y9I5")
            << QByteArray("G41X7000Y8000I3000J1000") << Points{7000, 8000, 7000, 8000};
    }
    void block()
    {
        QFETCH(Points, before);
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, next);
        QFETCH(QByteArray, result);
        QFETCH(Points, after);

        const BlockResult r = convert(before, line, next);
        QCOMPARE_BLOCK(r, result, after);
        // Only a compensation block that is the last line leaves an empty line behind it.
        const bool appends = next.isNull() && (line.contains("G41") || line.contains("G42"));
        // A null next means that there is no second line; an empty but non-null QByteArray would
        // count as one. A lone G41 therefore expects two lines, a G41 with a next line also two.
        QCOMPARE(r.lineCount, (next.isNull() ? 1 : 2) + (appends ? 1 : 0));
        if (appends)
            QCOMPARE_TEXT(r.lastLine, "");
    }

    // The fields are crossed over against the words written, because the centre vector is turned
    // by a right angle: the next J-10 ends up in ArcJ as 10000 and is written as I.
    void compensationArcSetsSignsAndValues()
    {
        const BlockResult r = convert(Points{0, 0, 0, 0}, "G42X0Y0", "G2X10Y-10I0J-10");
        QCOMPARE(r.state.ArcSignA, 1.0);
        QCOMPARE(r.state.ArcSignB, -1.0);
        QCOMPARE(r.state.ArcJ, 10000.0); // the I value written
        QCOMPARE(r.state.ArcI, 0.0);     // the J value written
    }

    // Each row names the exact text the error must quote. A number from the line itself is quoted
    // as it stands, one from the next line is padded with blanks to ten characters.
    void unreadableNumbers_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("next");
        QTest::addColumn<QByteArray>("valueText");
        QTest::newRow("lone sign") << QByteArray("G1X-Y2") << QByteArray() << QByteArray("-");
        QTest::newRow("blank then no number") << QByteArray("G1X Y2") << QByteArray() << QByteArray("");
        QTest::newRow("out of range") << QByteArray("G1A9E999") << QByteArray() << QByteArray("9E999");
        // 1E306 is a valid double, but times 1000 it passes the limit of about 1.8E308, so the
        // check has to cover the scaled value too.
        QTest::newRow("beyond double once scaled")
            << QByteArray("G1X1E306") << QByteArray() << QByteArray("1E306");
        QTest::newRow("next arc without I number")
            << QByteArray("G41X1Y1") << QByteArray("G2I-J1") << QByteArray("-         ");
        QTest::newRow("next move with bare X")
            << QByteArray("G41X1Y1") << QByteArray("G1X") << QByteArray("          ");
        QTest::newRow("next X beyond double once scaled")
            << QByteArray("G41") << QByteArray("G1X1E306") << QByteArray("1E306     ");
    }
    void unreadableNumbers()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, next);
        QFETCH(QByteArray, valueText);
        QCOMPARE_TEXT(errorTextOf(&ConvertPcToVm, ConversionKind::PcToVm, line, next), str(valueText));
    }

    void programsAndStateBetweenRuns()
    {
        ConversionState state;
        // Each G41 or G42 reads ahead in this list: the second line takes its I10000 from the G3
        // below it. The last one has nothing to read and gets I0J0 and an empty line after it.
        const auto first =
            convertProgram(&ConvertPcToVm, ConversionKind::PcToVm,
                           {"G1X0Y0", "G41X0Y0", "G3X10Y10I0J10", "G2X20Y5I5J0", "G42X20Y5"}, state);
        QCOMPARE(first, (std::vector<std::string>{"G1X0Y0", "G41X0Y0I10000J0", "G3X10000Y10000I0J10000",
                                                  "G2X20000Y5000I5000J0", "G42X20000Y5000I0J0", ""}));
        // The positions come from the closing G42 block; the empty line appended behind it leaves
        // them alone.
        QCOMPARE(state.PrevX, 20000.0);
        QCOMPARE(state.PrevY, 5000.0);
        // A first arc block without coordinates takes them from where the last run ended.
        const auto second =
            convertProgram(&ConvertPcToVm, ConversionKind::PcToVm, {"G3I5J0", "G1X1Y1"}, state);
        QCOMPARE(second, (std::vector<std::string>{"G3X20000Y5000I5000J0", "G1X1000Y1000"}));
    }

    // A compensation block's I and J point along the move that follows it.
    void leadIn_data()
    {
        addLeadInColumns();
        // The number in each row is the index of the compensation line to check. Here the search
        // passes three lines that do not move in X or Y and reaches X60: 60 - 10 gives I50000.
        QTest::newRow("straight, past comment, Z and M lines")
            << QStringList{"G41G1X10Y10", "(CONTOUR)", "G1Z-2", "M8", "G1X60Y10"} << 0
            << QByteArray("G41G1X10000Y10000I50000J0");
        QTest::newRow("full circle written with I alone")
            << QStringList{"G41G1X10Y0", "G2I-10"} << 0 << QByteArray("G41G1X10000Y0I0J-10000");
        // The second line has no G word and so stays under G1. Its I0J10 is ignored, and the step
        // from 20, 10 to 30, 20 counts.
        QTest::newRow("centre words under G1: a straight move")
            << QStringList{"G42G1X20Y10", "X30Y20I0J10"} << 0 << QByteArray("G42G1X20000Y10000I10000J10000");
        // G21 must not be taken for a G2, and G03 must count as G3. Under G3 the J is the negated
        // next I, 5000 from I-5.
        QTest::newRow("motion code G03, past a G21 line")
            << QStringList{"G1X10Y0", "G3X20Y10I10J0", "G42G1X20Y20", "G21", "G03X10Y20I-5J0"} << 2
            << QByteArray("G42G1X20000Y20000I0J5000");
        // The centre has to be worked out first: a G2 from 0, 0 to 10, 0 with radius 5 has it at
        // 5, 0, and I5J0 turns into I0J5000.
        QTest::newRow("arc written with R")
            << QStringList{"G41X0Y0", "G2X10Y0R5"} << 0 << QByteArray("G41X0Y0I0J5000");
        // The G41 block takes its X from the line before, and the X50 line keeps Y at 50, so the
        // step is 40000 and 0.
        QTest::newRow("textbook lead-in past a comment")
            << QStringList{"G1X10Y0", "G41Y50", "(LEAD IN)", "X50"} << 1
            << QByteArray("G41X10000Y50000I40000J0");
    }
    void leadIn() { checkLeadIn(&ConvertPcToVm, ConversionKind::PcToVm); }
};

// The class is defined in a .cpp file, so the generated .moc file has to be included after it for
// Q_OBJECT to link.
QTEST_APPLESS_MAIN(tst_PcToVm)
#include "tst_PcToVm.moc"

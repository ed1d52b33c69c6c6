#include "conversion/VmToMayak.h"

#include "ConversionHarness.h"

using namespace prelvan;

constexpr auto convert = convertWith<&ConvertVmToMayak, ConversionKind::VmToMayak>;

class tst_VmToMayak : public QObject {
    Q_OBJECT
private slots:
    // Fills the table for block(), which Qt Test then runs once for each row.
    void block_data()
    {
        QTest::addColumn<Points>("before");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("next"); // null: the block is the last line
        QTest::addColumn<QByteArray>("result");
        // The order is CurX, CurY, PrevX, PrevY, in divided units: X12500 leaves 12.5 in CurX and
        // PrevX.
        QTest::addColumn<Points>("after");

        const Points origin{0, 0, 0, 0};
        QTest::newRow("percent line left alone")
            << Points{1, 2, 3, 4} << QByteArray("G41X5I%") << QByteArray("G2I1J1") << QByteArray("G41X5I%")
            << Points{1, 2, 3, 4};
        QTest::newRow("dollar line left alone")
            << Points{1, 2, 3, 4} << QByteArray("$G2X9I1J1") << QByteArray() << QByteArray("$G2X9I1J1")
            << Points{1, 2, 3, 4};
        QTest::newRow("straight move divided, F untouched")
            << origin << QByteArray("N10G1X12500Y-300F200") << QByteArray()
            << QByteArray("N10G1X12.5Y-0.3F200") << Points{12.5, -0.3, 12.5, -0.3};
        // 10000 becomes "10." with its point kept, but an exact zero is written as a plain 0.
        QTest::newRow("whole values get a point, zero does not")
            << origin << QByteArray("G1X10000Y0") << QByteArray() << QByteArray("G1X10.Y0")
            << Points{10, 0, 10, 0};
        // Only the text is rounded. 12345.6 is written as 12.346 while CurY holds 12.3456, so
        // rounding errors do not build up over later blocks.
        QTest::newRow("rounded to three decimals, stored unrounded")
            << origin << QByteArray("G1X1Y12345.6") << QByteArray() << QByteArray("G1X0.001Y12.346")
            << Points{0.001, 12.3456, 0.001, 12.3456};
        // U is divided like Z and K, but an A keeps its number as it stands.
        QTest::newRow("Z, U, K divided, A untouched")
            << origin << QByteArray("G1Z-5000U90000K2500A7") << QByteArray() << QByteArray("G1Z-5.U90.K2.5A7")
            << origin;
        QTest::newRow("X without a number stays, CurX kept")
            << Points{7, 8, 0, 0} << QByteArray("G1XY2000") << QByteArray() << QByteArray("G1XY2.")
            << Points{7, 2, 7, 2};
        // The centre is start plus offset: PrevX 10 and I5000 give 10 + 5 = 15.
        QTest::newRow("arc: absolute centre")
            << Points{10, 0, 10, 0} << QByteArray("G2X20000Y0I5000J0") << QByteArray()
            << QByteArray("G2X20.Y0I15.J0") << Points{20, 0, 20, 0};
        QTest::newRow("arc: missing X from CurX")
            << Points{10, 0, 10, 0} << QByteArray("G2Y5000I5000J0") << QByteArray()
            << QByteArray("G2X10.Y5.I15.J0") << Points{10, 5, 10, 5};
        // Cur and Prev differ here to tell the two sources apart: the missing X is CurX, 10, while
        // the centre is PrevX plus 5, that is 8.
        QTest::newRow("arc: missing X from CurX, centre from PrevX")
            << Points{10, 0, 3, 0} << QByteArray("G2Y5000I5000J0") << QByteArray()
            << QByteArray("G2X10.Y5.I8.J0") << Points{10, 5, 10, 5};
        // A coordinate filled in from the state skips the rounding to three decimals that a number
        // read from the line gets.
        QTest::newRow("arc: composed coordinate not rounded")
            << Points{12.3456, 0, 0, 0} << QByteArray("G3I0J0") << QByteArray()
            << QByteArray("G3X12.3456Y0I0J0") << Points{12.3456, 0, 12.3456, 0};
        QTest::newRow("R divided as Z, after K")
            << Points{10, 0, 10, 0} << QByteArray("G2X20000Y0R-5000K1") << QByteArray()
            << QByteArray("G2X20.Y0R-5.K0.001") << Points{20, 0, 20, 0};
        // 1 + 12.3456 = 13.3456 is rounded to 13.346 after the addition. J-0.4 gives -0.0004,
        // which rounds to zero but is not zero itself, so it is written as "0." and without a
        // sign.
        QTest::newRow("arc: centre rounded, near zero written with a point")
            << Points{0, 0, 1, 0} << QByteArray("G2X2000Y0I12345.6J-0.4") << QByteArray()
            << QByteArray("G2X2.Y0I13.346J0.") << Points{2, 0, 2, 0};

        // X and Y stand in the line, so the 7 and 8 in PrevX and PrevY have no effect. The step is
        // 20 - 10 = 10 in X and none in Y.
        QTest::newRow("compensation, straight")
            << Points{0, 0, 7, 8} << QByteArray("G41X10000Y5000") << QByteArray("G1X20000Y5000")
            << QByteArray("G41X10.Y5.I10.J0") << Points{10, 5, 10, 5};
        QTest::newRow("compensation, straight: I and J in front of F")
            << origin << QByteArray("G41X10000Y5000F100") << QByteArray("G1X20000Y5000")
            << QByteArray("G41X10.Y5.I10.J0F100") << Points{10, 5, 10, 5};
        QTest::newRow("compensation, straight: I and J in front of M")
            << origin << QByteArray("G41X10000Y5000M3") << QByteArray("G1X12500Y5000")
            << QByteArray("G41X10.Y5.I2.5J0M3") << Points{10, 5, 10, 5};
        QTest::newRow("compensation, straight: existing words replaced, rounded")
            << origin << QByteArray("G41X0Y0I1J1") << QByteArray("G1X1.6Y-2")
            << QByteArray("G41X0Y0I0.002J-0.002") << origin;
        QTest::newRow("compensation, straight: appended words not rounded")
            << origin << QByteArray("G41X0Y0") << QByteArray("G1X1.5Y0") << QByteArray("G41X0Y0I0.0015J0")
            << origin;
        QTest::newRow("compensation: bare I and J get their numbers")
            << origin << QByteArray("G41X0Y0IJ") << QByteArray("G1X1000Y0") << QByteArray("G41X0Y0I1.J0")
            << origin;
        // The missing coordinates are CurX and CurY, not the zeros in PrevX and PrevY. The next
        // move ends on that same point, which gives I0J0.
        QTest::newRow("compensation without coordinates, from CurX and CurY")
            << Points{10, 5, 0, 0} << QByteArray("G41") << QByteArray("G1X10000Y5000")
            << QByteArray("G41X10.Y5.I0J0") << Points{10, 5, 10, 5};
        QTest::newRow("compensation, last line")
            << Points{0, 0, 7, 8} << QByteArray("G41X10000Y5000") << QByteArray()
            << QByteArray("G41X10.Y5.I0J0") << Points{10, 5, 10, 5};
        QTest::newRow("compensation: Z divided after I and J")
            << origin << QByteArray("G41X10000Y5000Z-2000") << QByteArray("G1X20000Y5000")
            << QByteArray("G41X10.Y5.Z-2.I10.J0") << Points{10, 5, 10, 5};
        QTest::newRow("compensation: Z, U, K, R divided, A untouched")
            << origin << QByteArray("G41X10000Y5000Z-2000U5K12345.6R2500A7") << QByteArray("G1X10000Y5000")
            << QByteArray("G41X10.Y5.Z-2.U0.005K12.346R2.5A7I0J0") << Points{10, 5, 10, 5};
        // The centre vector of the G3, 0 and 10, is turned by a right angle into the direction in
        // which the arc starts, 10 and 0.
        QTest::newRow("compensation, arc: Z divided in front of F")
            << origin << QByteArray("G41X0Y0Z1000F100") << QByteArray("G3X10000Y10000I0J10000")
            << QByteArray("G41X0Y0Z1.I10.J0F100") << origin;
        QTest::newRow("compensation, arc at the origin")
            << Points{0, 0, 7, 8} << QByteArray("G41X0Y0") << QByteArray("G3X10000Y10000I0J10000")
            << QByteArray("G41X0Y0I10.J0") << origin;
        QTest::newRow("compensation, arc away from the origin")
            << origin << QByteArray("G41X5000Y2000F100") << QByteArray("G3X15000Y12000I0J10000")
            << QByteArray("G41X5.Y2.I10.J0F100") << Points{5, 2, 5, 2};
        // 12345678E-3 is 12345.678 and a thousandth of it 12.345678. The text shows 12.346, the
        // state keeps all the digits.
        QTest::newRow("number running past the window after its exponent")
            << origin << QByteArray("G1X12345678E-3") << QByteArray() << QByteArray("G1X12.346")
            << Points{12.345678, 0, 12.345678, 0};
        // The old number is eleven characters long and has to go completely, or its tail would
        // follow the new I0.
        QTest::newRow("compensation overwrites the whole of a long I")
            << origin << QByteArray("G41X0Y0I000000000E1") << QByteArray() << QByteArray("G41X0Y0I0J0")
            << origin;
        // Nine digits before the point must survive in full, since a shortened or exponent form
        // would move the tool to another place.
        QTest::newRow("compensation: X from CurX written whole")
            << Points{123456789.012, 0, 0, 0} << QByteArray("G41Y0") << QByteArray()
            << QByteArray("G41X123456789.012Y0I0J0") << Points{123456789.012, 0, 123456789.012, 0};
        QTest::newRow("arc: composed coordinate written whole")
            << Points{123456789.012, 0, 0, 0} << QByteArray("G3I0J0") << QByteArray()
            << QByteArray("G3X123456789.012Y0I0J0") << Points{123456789.012, 0, 123456789.012, 0};
        QTest::newRow("compensation: appended I written whole")
            << origin << QByteArray("G41X0Y0") << QByteArray("G1X123456789012Y0")
            << QByteArray("G41X0Y0I123456789.012J0") << origin;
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
        // A compensation line at the end of the program gains an empty line behind it, so a lone
        // G41 expects two lines.
        const bool appends = next.isNull() && (line.contains("G41") || line.contains("G42"));
        QCOMPARE(r.lineCount, (next.isNull() ? 1 : 2) + (appends ? 1 : 0));
        if (appends)
            QCOMPARE_TEXT(r.lastLine, "");
    }

    // The last column is the text the error quotes. Rows that fail on the next line expect it
    // padded to ten characters.
    void unreadableNumbers_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("next");
        QTest::addColumn<QByteArray>("valueText");
        QTest::newRow("lone sign") << QByteArray("G1X-Y2") << QByteArray() << QByteArray("-");
        QTest::newRow("blanks to end of line") << QByteArray("G1X5U   ") << QByteArray() << QByteArray("");
        QTest::newRow("out of range") << QByteArray("G1Z9E999") << QByteArray() << QByteArray("9E999");
        // A thousandth of 1.7E311 would fit into a double, but the number itself is above the
        // limit of about 1.8E308, and the row expects an error all the same.
        QTest::newRow("centre beyond double")
            << QByteArray("G2I1.7E311J0") << QByteArray() << QByteArray("1.7E311");
        QTest::newRow("next arc without I number")
            << QByteArray("G41X1Y1") << QByteArray("G2I-J1") << QByteArray("-         ");
        // The line under test is readable; the error comes from looking ahead for the end point of
        // the next move.
        QTest::newRow("next move with bare X")
            << QByteArray("G41X1Y1") << QByteArray("G1X") << QByteArray("          ");
    }
    void unreadableNumbers()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, next);
        QFETCH(QByteArray, valueText);
        QCOMPARE_TEXT(errorTextOf(&ConvertVmToMayak, ConversionKind::VmToMayak, line, next), str(valueText));
    }

    void programsAndStateBetweenRuns()
    {
        ConversionState state;
        // The G3 starts at 5, 2, so its I0J10000 becomes I5.J12.; the G2 starts at 15, 12, so
        // I5000J0 becomes I20.J12. The G41 in front of the G3 gets the plain direction I10.J0.
        const auto first = convertProgram(&ConvertVmToMayak, ConversionKind::VmToMayak,
                                          {"G1X5000Y2000", "G41X5000Y2000F100", "G3X15000Y12000I0J10000",
                                           "G2X20000Y0I5000J0", "G41X20000Y0"},
                                          state);
        QCOMPARE(first, (std::vector<std::string>{"G1X5.Y2.", "G41X5.Y2.I10.J0F100", "G3X15.Y12.I5.J12.",
                                                  "G2X20.Y0I20.J12.", "G41X20.Y0I0J0", ""}));
        QCOMPARE(state.PrevX, 20.0); // where the last block, a compensation block, ends
        // A first arc block measures its absolute centre from where the last run ended.
        const auto second =
            convertProgram(&ConvertVmToMayak, ConversionKind::VmToMayak, {"G3Y5000I1000J0", "G1X1Y1"}, state);
        // X20. is CurX from the first run, and I21. is PrevX 20 plus 1.
        QCOMPARE(second, (std::vector<std::string>{"G3X20.Y5.I21.J0", "G1X0.001Y0.001"}));
    }

    // A compensation block's I and J point along the move that follows it.
    void leadIn_data()
    {
        addLeadInColumns();
        QTest::newRow("arc away from the origin")
            << QStringList{"G41X5000Y2000F100", "G3X15000Y12000I0J10000"} << 0
            << QByteArray("G41X5.Y2.I10.J0F100");
        QTest::newRow("full circle written with I alone, G02")
            << QStringList{"G41G1X10000Y5000", "G02I-10000"} << 0 << QByteArray("G41G1X10.Y5.I0J-10.");
        // A G3 from 0, 0 to 10, 10 with a positive radius of 10 takes the shorter arc, whose
        // centre is 0, 10. Turned, that gives I10.J0.
        QTest::newRow("arc written with R")
            << QStringList{"G41X0Y0", "G3X10000Y10000R10000"} << 0 << QByteArray("G41X0Y0I10.J0");
        // M8 moves nothing and is passed over. The step from 1, 0 to 1, -3 gives I0J-3.
        QTest::newRow("straight past an M line")
            << QStringList{"G42X1000Y0", "M8", "G1X1000Y-3000"} << 0 << QByteArray("G42X1.Y0I0J-3.");
    }
    void leadIn() { checkLeadIn(&ConvertVmToMayak, ConversionKind::VmToMayak); }
};

// The .moc file has to follow the class, as Q_OBJECT is used in a .cpp file here.
QTEST_APPLESS_MAIN(tst_VmToMayak)
#include "tst_VmToMayak.moc"

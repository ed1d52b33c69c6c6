#include "conversion/MayakToVm.h"

#include "ConversionHarness.h"

using namespace prelvan;

// Binds the function and its kind once, so that the rows need only supply the points, the line and
// the next line.
constexpr auto convert = convertWith<&ConvertMayakToVm, ConversionKind::MayakToVm>;

class tst_MayakToVm : public QObject {
    Q_OBJECT
private slots:
    void block_data()
    {
        // Points lists the current X and Y, then the previous X and Y. The rows that start with
        // different pairs show which of the two a missing word is taken from.
        QTest::addColumn<Points>("before");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("next"); // null: the block is the last line
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<Points>("after");

        const Points origin{0, 0, 0, 0};
        // A % at any place stops the conversion of the line, here even behind a G41. The next line
        // is not used and all four points stay as they were.
        QTest::newRow("percent line left alone")
            << Points{1, 2, 3, 4} << QByteArray("G41X5I%") << QByteArray("G2I1J1") << QByteArray("G41X5I%")
            << Points{1, 2, 3, 4};
        QTest::newRow("dollar line left alone")
            << Points{1, 2, 3, 4} << QByteArray("$G2X9I1J1") << QByteArray() << QByteArray("$G2X9I1J1")
            << Points{1, 2, 3, 4};
        QTest::newRow("straight move scaled, F untouched")
            << origin << QByteArray("N10G1X12.5Y-0.3F200") << QByteArray()
            << QByteArray("N10G1X12500Y-300F200") << Points{12500, -300, 12500, -300};
        // 12.3456 becomes 12345.6 and is cut to 12345, not rounded up, and the same truncated
        // value goes into the points.
        QTest::newRow("scaling is exact on the decimal text")
            << origin << QByteArray("G1X1.001Y12.3456") << QByteArray() << QByteArray("G1X1001Y12345")
            << Points{1001, 12345, 1001, 12345};
        QTest::newRow("truncated toward zero, never -0")
            << origin << QByteArray("G1X-12.3456Y-0.0004") << QByteArray() << QByteArray("G1X-12345Y0")
            << Points{-12345, 0, -12345, 0};
        QTest::newRow("Z, K scaled, A becomes U") << origin << QByteArray("G1Z-5K2.5A90") << QByteArray()
                                                  << QByteArray("G1Z-5000K2500U90000") << origin;
        // Only an A with a number behind it is scaled and renamed to U.
        QTest::newRow("A without a number keeps its letter")
            << origin << QByteArray("G1X1A") << QByteArray() << QByteArray("G1X1000A")
            << Points{1000, 0, 1000, 0};
        // The centre is given as an absolute 15000 and the arc starts at 10000, which leaves
        // I5000.
        QTest::newRow("arc: relative centre")
            << Points{10000, 0, 10000, 0} << QByteArray("G2X20Y0I15J0") << QByteArray()
            << QByteArray("G2X20000Y0I5000J0") << Points{20000, 0, 20000, 0};
        QTest::newRow("arc: missing X from PrevX")
            << Points{10000, 0, 10000, 0} << QByteArray("G2Y5I15J0") << QByteArray()
            << QByteArray("G2X10000Y5000I5000J0") << Points{10000, 5000, 10000, 5000};
        // The X written into the arc comes from PrevX, 10000, but it does not move the point: with
        // no X word in the block, CurX stays 7000 and is then copied to PrevX.
        QTest::newRow("arc: missing X from PrevX, not CurX")
            << Points{7000, 0, 10000, 0} << QByteArray("G2Y5I15J0") << QByteArray()
            << QByteArray("G2X10000Y5000I5000J0") << Points{7000, 5000, 7000, 5000};
        QTest::newRow("R scaled as Z, truncated")
            << Points{10000, 0, 10000, 0} << QByteArray("G2X20.Y0R5.0005") << QByteArray()
            << QByteArray("G2X20000Y0R5000") << Points{20000, 0, 20000, 0};
        QTest::newRow("arc: centre at the start point is exactly 0")
            << Points{0, 0, 10001, 0} << QByteArray("G2X1Y0I10.001J0") << QByteArray()
            << QByteArray("G2X1000Y0I0J0") << Points{1000, 0, 1000, 0};
        // 1.0009 gives 1000.9, cut to 1000, minus the start 1000 is 0. J goes from -0.9 to 0 and
        // must not come out as -0.
        QTest::newRow("arc: centre truncated before the start point is taken off")
            << Points{0, 0, 1000, 0} << QByteArray("G2X1Y1I1.0009J-0.0009") << QByteArray()
            << QByteArray("G2X1000Y1000I0J0") << Points{1000, 1000, 1000, 1000};

        // The lead-in is measured from the block's own end point: 20000 - 10000 = 10000 and 5000 -
        // 5000 = 0. The previous point 7, 8 plays no part.
        QTest::newRow("compensation, straight")
            << Points{0, 0, 7, 8} << QByteArray("G41X10Y5") << QByteArray("G1X20Y5")
            << QByteArray("G41X10000Y5000I10000J0") << Points{10000, 5000, 10000, 5000};
        QTest::newRow("compensation, straight: I and J in front of F")
            << origin << QByteArray("G41X10Y5F100") << QByteArray("G1X20Y5")
            << QByteArray("G41X10000Y5000I10000J0F100") << Points{10000, 5000, 10000, 5000};
        QTest::newRow("compensation, straight: I and J in front of M")
            << origin << QByteArray("G41X10Y5M3") << QByteArray("G1X12Y6")
            << QByteArray("G41X10000Y5000I2000J1000M3") << Points{10000, 5000, 10000, 5000};
        QTest::newRow("compensation, straight: a missing I goes to the end")
            << origin << QByteArray("G41X10Y5J7") << QByteArray("G1X12Y6")
            << QByteArray("G41X10000Y5000J1000I2000") << Points{10000, 5000, 10000, 5000};
        QTest::newRow("compensation, straight: fraction kept")
            << origin << QByteArray("G41X0Y0") << QByteArray("G1X0.0015Y-0.0004")
            << QByteArray("G41X0Y0I1.5J-0.4") << origin;
        QTest::newRow("compensation without X takes CurX")
            << Points{10000, 0, 10000, 0} << QByteArray("G42Y5") << QByteArray("G1X20Y5")
            << QByteArray("G42X10000Y5000I10000J0") << Points{10000, 5000, 10000, 5000};
        QTest::newRow("compensation, last line")
            << Points{3000, 4000, 7, 8} << QByteArray("G41") << QByteArray()
            << QByteArray("G41X3000Y4000I0J0") << Points{3000, 4000, 3000, 4000};
        QTest::newRow("compensation: Z scaled after I and J")
            << origin << QByteArray("G41X10Y5Z-2") << QByteArray("G1X20Y5")
            << QByteArray("G41X10000Y5000Z-2000I10000J0") << Points{10000, 5000, 10000, 5000};
        QTest::newRow("compensation: Z, A, K, R scaled, A becomes U")
            << origin << QByteArray("G41X10Y5Z-2.0005A3K1R0.5") << QByteArray("G1X10Y5")
            << QByteArray("G41X10000Y5000Z-2000U3000K1000R500I0J0") << Points{10000, 5000, 10000, 5000};
        QTest::newRow("compensation, arc: Z scaled in front of F")
            << origin << QByteArray("G41X0Y0Z1F100") << QByteArray("G3X10Y10I0J10")
            << QByteArray("G41X0Y0Z1000I10000J0F100") << origin;
        // The arc starts at X5 Y2 and its centre, X5 Y12, lies 10000 above. For G3 the direction
        // is I = centre offset in Y and J = minus the offset in X, so I10000J0.
        QTest::newRow("compensation, arc: centre measured from the current point")
            << Points{0, 0, 7, 8} << QByteArray("G41X5Y2") << QByteArray("G3X15Y12I5J12")
            << QByteArray("G41X5000Y2000I10000J0") << Points{5000, 2000, 5000, 2000};
        QTest::newRow("compensation, arc: fraction kept")
            << origin << QByteArray("G41X0Y0") << QByteArray("G3X1Y1I0J1.0015")
            << QByteArray("G41X0Y0I1001.5J0") << origin;
        // For G2 the signs are the other way round: the centre is 10000 below, and I = -(-10000) =
        // 10000.
        QTest::newRow("compensation, arc G2: sign turns the I value")
            << origin << QByteArray("G42X0Y0") << QByteArray("G2X10Y-10I0J-10")
            << QByteArray("G42X0Y0I10000J0") << origin;
        // The 3 of the exponent is the eleventh character after the X. The value 12345.678 times
        // 1000 is a whole number again, 12345678.
        QTest::newRow("number running past the window after its exponent")
            << origin << QByteArray("G1X12345678E-3") << QByteArray() << QByteArray("G1X12345678")
            << Points{12345678, 0, 12345678, 0};
        QTest::newRow("blanks to the end of the window, then the number")
            << origin << QByteArray("G1Y          1") << QByteArray() << QByteArray("G1Y1000")
            << Points{0, 1000, 0, 1000};
        // All eleven characters of the old number must go, or its last digit would be left behind
        // the new 0.
        QTest::newRow("compensation overwrites the whole of a long I")
            << origin << QByteArray("G41X0Y0I000000000E1") << QByteArray() << QByteArray("G41X0Y0I0J0")
            << origin;
        QTest::newRow("compensation: X from CurX written whole")
            << Points{12345678900, 0, 0, 0} << QByteArray("G41Y0") << QByteArray()
            << QByteArray("G41X12345678900Y0I0J0") << Points{12345678900, 0, 12345678900, 0};
        QTest::newRow("compensation, arc: appended J written whole")
            << origin << QByteArray("G41X0Y0") << QByteArray("G3I1.23456789J0")
            << QByteArray("G41X0Y0I0J-1234.56789") << origin;
    }
    // Besides the text and the points, this checks the number of lines: a compensation block in
    // the last line gets an empty line after it, so one line becomes two. The percent row also
    // contains G41 but has a next line, so nothing is added there.
    void block()
    {
        QFETCH(Points, before);
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, next);
        QFETCH(QByteArray, result);
        QFETCH(Points, after);

        const BlockResult r = convert(before, line, next);
        QCOMPARE_BLOCK(r, result, after);
        const bool appends = next.isNull() && (line.contains("G41") || line.contains("G42"));
        QCOMPARE(r.lineCount, (next.isNull() ? 1 : 2) + (appends ? 1 : 0));
        if (appends)
            QCOMPARE_TEXT(r.lastLine, "");
    }

    // The last column is the text the error must carry. For a number in the block itself it is
    // just the part that was read; for one in the next block it is padded with blanks.
    void unreadableNumbers_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("next");
        QTest::addColumn<QByteArray>("valueText");
        QTest::newRow("lone sign") << QByteArray("G1X-Y2") << QByteArray() << QByteArray("-");
        QTest::newRow("blank then no number") << QByteArray("G1K Y2") << QByteArray() << QByteArray("");
        QTest::newRow("out of range") << QByteArray("G1A9E999") << QByteArray() << QByteArray("9E999");
        // 1E306 is a valid double, but times 1000 it is not, so the error comes only once the
        // centre is scaled.
        QTest::newRow("centre beyond double once scaled")
            << QByteArray("G2I1E306J0") << QByteArray() << QByteArray("1E306");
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
        QCOMPARE_TEXT(errorTextOf(&ConvertMayakToVm, ConversionKind::MayakToVm, line, next), str(valueText));
    }

    // Both programs share one state, and that is the point of the test: the second begins with an
    // arc that has no X or Y and depends on where the first ended. I25 is an absolute 25000, minus
    // the stored 20000 gives I5000.
    void programsAndStateBetweenRuns()
    {
        ConversionState state;
        // The points run on from block to block: the G3 is measured from 5000, 2000 and so gets
        // I0J10000, and the G2 from 15000, 12000, which gives I5000 and J5000 - 12000 = -7000.
        const auto first =
            convertProgram(&ConvertMayakToVm, ConversionKind::MayakToVm,
                           {"G1X5Y2", "G41X5Y2", "G3X15Y12I5J12", "G2X20Y0I20J5", "G41X20Y0"}, state);
        QCOMPARE(first,
                 (std::vector<std::string>{"G1X5000Y2000", "G41X5000Y2000I10000J0", "G3X15000Y12000I0J10000",
                                           "G2X20000Y0I5000J-7000", "G41X20000Y0I0J0", ""}));
        QCOMPARE(state.PrevX, 20000.0); // where the last block, a compensation block, ends
        // A first arc block measures its relative centre from where the last run ended.
        const auto second =
            convertProgram(&ConvertMayakToVm, ConversionKind::MayakToVm, {"G3I25J0", "G1X1Y1"}, state);
        QCOMPARE(second, (std::vector<std::string>{"G3X20000Y0I5000J0", "G1X1000Y1000"}));
    }

    // A compensation block's I and J point along the move that follows it.
    void leadIn_data()
    {
        addLeadInColumns();
        // With end point and radius alone the centre has to be worked out: 10000 apart with R5000
        // puts it halfway, 5000 to the right. Clockwise from the start then leads straight up,
        // J5000.
        QTest::newRow("arc written with R")
            << QStringList{"G41X0Y0", "G2X10.Y0R5."} << 0 << QByteArray("G41X0Y0I0J5000");
        // I0 is an absolute centre, 10000 to the left of the start, and the missing J means the
        // centre is level with it. Counter-clockwise therefore starts upwards with J10000.
        QTest::newRow("absolute I alone, J missing")
            << QStringList{"G41X10.Y0", "G3I0"} << 0 << QByteArray("G41X10000Y0I0J10000");
        // The X9 stands in a comment and is passed over; the direction comes from the G1 after it.
        QTest::newRow("straight past a comment")
            << QStringList{"G41X0Y0", "(X9)", "G1X0Y7.5"} << 0 << QByteArray("G41X0Y0I0J7500");
    }
    void leadIn() { checkLeadIn(&ConvertMayakToVm, ConversionKind::MayakToVm); }
};

QTEST_APPLESS_MAIN(tst_MayakToVm)
#include "tst_MayakToVm.moc"

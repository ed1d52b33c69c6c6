/*
 * Feeds small CNC programs to ProcessingRun and checks both the lines that come out and the
 * warnings the run collected. Each data row names a conversion, a blank-handling choice, the
 * input, the expected output and the expected warning texts; programs() passes these to
 * runProgram, which joins the lines, runs them and splits the result again. Every row gets a new
 * ConversionState, so no current point carries over from one row to the next. A separate test
 * builds its own run, because it looks at the warning count and the cap on the list, which
 * runProgram does not hand back.
 */
#include "TestLines.h"
#include "cli/CliTexts.h"
#include "processing/ProcessingRun.h"

#include "TestText.h"

#include <QStringList>

using namespace prelvan;

namespace {

// ProcessingRun needs a display to report to; these overrides drop the reports, so a test depends
// only on the text and the warnings.
struct SilentDisplay : ProcessingDisplay {
    void setTotalLines(int64_t) override {}
    void setProcessedLine(int64_t) override {}
    void setProgress(int32_t) override {}
};

// One run from a zero state, clean-up on; the result without the empty line the run puts in front.
std::pair<QStringList, QStringList> runProgram(ConversionKind kind, bool keepSpaces, const QStringList& input)
{
    ProcessingOptions options;
    options.conversion = kind;
    // Probel has the opposite sense of keepSpaces: when it is set, blanks are taken out, so "G1
    // X(1)5 Y2." comes back as "G1X(1)5Y2000".
    options.Probel = !keepSpaces;
    std::vector<std::string> lines;
    for (const QString& line : input)
        lines.push_back(line.toStdString());
    ConversionState state;
    SilentDisplay display;
    ProcessingRun run(options, state, display);
    const std::vector<std::string> result = splitProgramLines(run.run(joinProgramLines(lines)).text);
    QStringList output;
    // Starting at 1 skips the line put in front. An empty line at the end is kept on purpose: a
    // compensation block in the last line makes the conversion add one, and rows expect it as "".
    for (std::size_t i = 1; i < result.size(); ++i)
        output << QString::fromStdString(result[i]);
    QStringList warnings;
    // The warnings belong to the run object, so they are read after run.run() has filled them and
    // before run goes out of scope.
    for (const RunWarning& warning : run.warnings().listed())
        warnings << QString::fromStdString(cli::runWarningText(warning));
    return {output, warnings};
}

} // namespace

// Whole programs through a run, where a case lives in more than one block: the path after a
// compensation block, numbers that reach past the ten characters after their letter, and what a
// run reports about a result it still gives.
class tst_ConversionRuns : public QObject {
    Q_OBJECT
private slots:
    void programs_data()
    {
        // The columns must keep this order and these types, since the rows stream their values by
        // position and programs() fetches them by name. The kind travels as an int and is cast
        // back there, which spares registering the enum with Qt's meta types.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("keepSpaces");
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("output");
        QTest::addColumn<QStringList>("warnings");
        const int pcMayak = int(ConversionKind::PcToMayak);
        const int pcVm = int(ConversionKind::PcToVm);
        const int vmMayak = int(ConversionKind::VmToMayak);
        const int mayakVm = int(ConversionKind::MayakToVm);
        const QStringList none;

        // In "12345678E-3" the ten characters after the X end at the minus sign, so a reader that
        // stopped there would lose the 3. This conversion leaves the word as it is; the next three
        // rows have to read the number whole.
        QTest::newRow("PC to MAYAK: exponent past the window")
            << pcMayak << false << QStringList{"X12345678E-3"} << QStringList{"X12345678E-3"} << none;
        QTest::newRow("PC to VM: exponent past the window")
            << pcVm << false << QStringList{"X12345678E-3"} << QStringList{"X12345678"} << none;
        // The number is 12345.678 thousandths, which is 12.345678 units, and it is written with
        // three decimals, rounded to 12.346. The conversions to VM multiply the same number by
        // 1000 and get 12345678.
        QTest::newRow("VM to MAYAK: exponent past the window")
            << vmMayak << false << QStringList{"X12345678E-3"} << QStringList{"X12.346"} << none;
        QTest::newRow("MAYAK to VM: exponent past the window")
            << mayakVm << false << QStringList{"X12345678E-3"} << QStringList{"X12345678"} << none;
        QTest::newRow("MAYAK to VM: blanks kept, ten of them before the number")
            << mayakVm << true << QStringList{"Y          1"} << QStringList{"Y1000"} << none;
        for (const auto& [name, kind] :
             {std::pair{"PC to MAYAK", pcMayak}, std::pair{"PC to VM", pcVm},
              std::pair{"VM to MAYAK", vmMayak}, std::pair{"MAYAK to VM", mayakVm}})
            QTest::newRow(qPrintable(QStringLiteral("%1: compensation overwrites a long I whole").arg(name)))
                << kind << false << QStringList{"G41X0Y0I000000000E1"} << QStringList{"G41X0Y0I0J0", ""}
                << none;

        // A number rewritten in place is limited to ten characters, so 123456789.012 becomes
        // "123456789." with a warning. The X that the G41 block lacks is composed from the current
        // point, which still has the full value, and is written whole without a warning.
        QTest::newRow("VM to MAYAK: composed X whole, rewritten X cut")
            << vmMayak << false << QStringList{"X123456789012", "G41Y0"}
            << QStringList{"X123456789.", "G41X123456789.012Y0I0J0", ""}
            << QStringList{"line 1: number cut to ten characters: 123456789.012 -> 123456789."};
        QTest::newRow("PC to VM: composed I whole, rewritten X cut")
            << pcVm << false << QStringList{"G41", "G1X12345678.9"}
            << QStringList{"G41X0Y0I12345678900J0", "G1X1234567890"}
            << QStringList{"line 2: number cut to ten characters: 12345678900 -> 1234567890"};
        QTest::newRow("MAYAK to VM: appended J whole")
            << mayakVm << false << QStringList{"G41X0Y0", "G3I1.23456789J0"}
            << QStringList{"G41X0Y0I0J-1234.56789", "G3X0Y0I1234J0"} << none;
        QTest::newRow("PC to MAYAK: composed X cut where the conversion cuts it")
            << pcMayak << false << QStringList{"G1X123456789012", "G2Y0I1J0"}
            << QStringList{"G1X123456789012", "G2X1234567890Y0I1234567890J0"}
            << QStringList{"line 2: number cut to ten characters: 123456789012. -> 1234567890",
                           "line 2: number cut to ten characters: 123456789013. -> 1234567890"};
        // 1234567890000 thousandths give "1234567890.", eleven characters. Cutting it to ten drops
        // only the point and leaves the value as it was, so no warning is due.
        QTest::newRow("VM to MAYAK: only the point cut, nothing said")
            << vmMayak << false << QStringList{"X1234567890000"} << QStringList{"X1234567890"} << none;
        QTest::newRow("lines numbered as given, removed lines counted")
            << pcVm << false << QStringList{"", "G1X0.1", "", "G1A12345678.9"}
            << QStringList{"G1X100", "G1U1234567890"}
            << QStringList{"line 4: number cut to ten characters: 12345678900 -> 1234567890"};

        QTest::newRow("PC to MAYAK: arc with I alone after a compensation block")
            << pcMayak << false << QStringList{"G1X7Y8", "G41G1X10Y5", "G3X0Y5I-5"}
            << QStringList{"G1X7Y8", "G41G1X10Y5I0J5.", "G3X0Y5I5."} << none;
        // A % line ends the search for the move that follows, so the compensation block gets I0J0.
        // The current point survives the line: the arc is still measured from X10 Y5, giving
        // I5.J5.
        QTest::newRow("PC to MAYAK: arc after a compensation block and a % line")
            << pcMayak << false << QStringList{"G1X7Y8", "G41G1X10Y5", "%", "G3X0Y5I-5J0"}
            << QStringList{"G1X7Y8", "G41G1X10Y5I0J0", "%", "G3X0Y5I5.J5."} << none;
        QTest::newRow("VM to MAYAK: arc with I alone after a compensation block")
            << vmMayak << false << QStringList{"G1X7000Y8000", "G41X10000Y5000", "G3X0Y5000I-5000"}
            << QStringList{"G1X7.Y8.", "G41X10.Y5.I0J5.", "G3X0Y5.I5."} << none;
        QTest::newRow("MAYAK to VM: arc with I alone after a compensation block")
            << mayakVm << false << QStringList{"G1X7.Y8.", "G41X10.Y5.", "G3X0Y5.I5."}
            << QStringList{"G1X7000Y8000", "G41X10000Y5000I0J5000", "G3X0Y5000I-5000"} << none;
        // The bare G41 takes X7000 Y8000 from the current point and leaves it there. The arc's
        // centre is 1500 to the right of it, so a clockwise move starts upwards: I0J1500.
        QTest::newRow("PC to VM: compensation block before an arc keeps the point")
            << pcVm << false << QStringList{"G1X7Y8", "G41", "G2X10Y8I1.5J0"}
            << QStringList{"G1X7000Y8000", "G41X7000Y8000I0J1500", "G2X10000Y8000I1500J0"} << none;
        QTest::newRow("PC to VM: arc without X after an arc compensation block")
            << pcVm << false << QStringList{"G1X7Y8", "G41X10Y5", "G3Y0I-5J0"}
            << QStringList{"G1X7000Y8000", "G41X10000Y5000I0J5000", "G3X10000Y0I-5000J0"} << none;

        // The lead-in is the next end point minus the current one: 95000 - 112000 = -17000 and
        // 8000 + 2000 = 10000. A G0 sets the current point just as a G1 does.
        QTest::newRow("PC to VM: bare compensation block after a rapid stays where it is")
            << pcVm << false << QStringList{"G0X112Y-2", "G41", "G1X95Y8"}
            << QStringList{"G0X112000Y-2000", "G41X112000Y-2000I-17000J10000", "G1X95000Y8000"} << none;

        // Comments are text: no word of theirs is read or rewritten, and they stay in their places.
        QTest::newRow("PC to VM: a coordinate in a comment")
            << pcVm << false << QStringList{"N20 (X0 = 5) G1 X10 Y10"}
            << QStringList{"N1(X0=5)G1X10000Y10000"} << none;
        QTest::newRow("PC to VM: a percent sign in a comment")
            << pcVm << false << QStringList{"G1 X10 Y0 F100 (50% FEED)"}
            << QStringList{"G1X10000Y0F100(50%FEED)"} << none;
        // Both A's inside comments keep their letter, while the real A90 becomes U90000.
        QTest::newRow("PC to VM: an A in a comment is not the rotary word")
            << pcVm << true << QStringList{"(DIA 20.0 END MILL - NO CUTTER RADIUS COMP USED)", "(A) G1 A90"}
            << QStringList{"(DIA 20.0 END MILL - NO CUTTER RADIUS COMP USED)", "(A) G1 U90000"} << none;
        // The I9 in the comment must not be taken for the block's own I. The words are therefore
        // appended at the end, with I = 9000 - 5000 = 4000.
        QTest::newRow("PC to VM: compensation words never go into a comment")
            << pcVm << true << QStringList{"G41 X5 Y0 (G3 X1 I9) Z-2.5", "G1 X9 Y0"}
            << QStringList{"G41 X5000 Y0 (G3 X1 I9) Z-2500I4000J0", "G1 X9000 Y0"} << none;
        // An unclosed parenthesis makes the rest of the line a comment, so words added at the very
        // end would be lost in it.
        QTest::newRow("PC to VM: appended words go in front of a comment left open")
            << pcVm << true << QStringList{"G41 X0 Y0 (START", "G1 X1 Y2"}
            << QStringList{"G41 X0 Y0 I1000J2000(START", "G1 X1000 Y2000"} << none;
        QTest::newRow("MAYAK to VM: a comment between a letter and its number ends the word")
            << mayakVm << false << QStringList{"G1 X(1)5 Y2."} << QStringList{"G1X(1)5Y2000"} << none;
        QTest::newRow("MAYAK to VM: the next block's comment is not read")
            << mayakVm << false << QStringList{"G41 X0 Y0", "G1 X1. Y2. (G3 I5 J5)"}
            << QStringList{"G41X0Y0I1000J2000", "G1X1000Y2000(G3I5J5)"} << none;
        QTest::newRow("MAYAK to VM: appended words go after a closed comment")
            << mayakVm << false << QStringList{"G41 X0 Y0 (START)", "G1 X1. Y2."}
            << QStringList{"G41X0Y0(START)I1000J2000", "G1X1000Y2000"} << none;
        QTest::newRow("MAYAK to VM: comments in a % line and without words")
            << mayakVm << false << QStringList{"G1X1(PART EDGE)", "%(X0)", "(X)"}
            << QStringList{"G1X1000(PARTEDGE)", "%(X0)", "(X)"} << none;
        QTest::newRow("VM to MAYAK: words in comments not rewritten")
            << vmMayak << false << QStringList{"G1X1000(Y-2 Z.5)(F10)"} << QStringList{"G1X1.(Y-2Z.5)(F10)"}
            << none;
        QTest::newRow("VM to MAYAK: compensation words never go into a comment")
            << vmMayak << true << QStringList{"G41X5000Y0(G3 X1 I9)Z-2500", "G1X9000Y0"}
            << QStringList{"G41X5.Y0(G3 X1 I9)Z-2.5I4.J0", "G1X9.Y0"} << none;
        // Comments do not nest: the one opened at "(A" ends at the first closing parenthesis, so
        // Y2000 after it is converted, while the unclosed "(TOOL" covers the Z up to the end of
        // the line.
        QTest::newRow("VM to MAYAK: a parenthesis inside a comment belongs to it")
            << vmMayak << true << QStringList{"G1 X1000 (A (B) Y2000 (TOOL Z -5"}
            << QStringList{"G1 X1. (A (B) Y2. (TOOL Z -5"} << none;
        QTest::newRow("VM to MAYAK: G42 in a comment is no compensation block")
            << vmMayak << false << QStringList{"(G42 HERE)", "G1X1Y1"}
            << QStringList{"(G42HERE)", "G1X0.001Y0.001"} << none;
        // The X7 in the comment does not move the point, so the arc starts at X0 Y5. Its centre is
        // 0 + 1 and 5 + 0, written I1.J5.
        QTest::newRow("PC to MAYAK: a coordinate in a comment")
            << pcMayak << false << QStringList{"G1Y5(X7 = PART EDGE)", "G2I1J0"}
            << QStringList{"G1Y5(X7=PARTEDGE)", "G2X0Y5.I1.J5."} << none;
        QTest::newRow("PC to MAYAK: appended J goes in front of a comment left open")
            << pcMayak << false << QStringList{"G41 G1 X10 Y5 (LEAD IN", "G1 X30 Y5"}
            << QStringList{"G41G1X10Y5I20.J0(LEADIN", "G1X30Y5"} << none;

        // The conversions read X and Y as absolute: where a program says otherwise, the run says so.
        QTest::newRow("PC to VM: G91 and the G90 that ends it are said")
            << pcVm << false << QStringList{"G90 G1 X1", "G91 G1 X1", "G1 X1", "G90 G1 X5", "G90 X6"}
            << QStringList{"G90G1X1000", "G91G1X1000", "G1X1000", "G90G1X5000", "G90X6000"}
            << QStringList{"line 2: G91: incremental X and Y are converted as absolute coordinates",
                           "line 4: G90 after G91: the conversion's current point is not the machine's"};
        QTest::newRow("MAYAK to VM: the last of G90 and G91 in a block counts")
            << mayakVm << false << QStringList{"G90 G91 X1.", "G91 G90 X2.", "G90 X3."}
            << QStringList{"G90G91X1000", "G91G90X2000", "G90X3000"}
            << QStringList{"line 1: G91: incremental X and Y are converted as absolute coordinates",
                           "line 2: G91: incremental X and Y are converted as absolute coordinates"};
        QTest::newRow("VM to MAYAK: G91 in a comment says nothing")
            << vmMayak << false << QStringList{"G1 X1000 (G91 BELOW)", "(G90)"}
            << QStringList{"G1X1.(G91BELOW)", "(G90)"} << none;
        // The conversion leaves a % line unchanged, but the check for G91 still reads it. The mode
        // is reported where it is set, not again for the G1 that runs under it.
        QTest::newRow("PC to MAYAK: G91 in a % line is said")
            << pcMayak << false << QStringList{"%G91", "G1X1"} << QStringList{"%G91", "G1X1"}
            << QStringList{"line 1: G91: incremental X and Y are converted as absolute coordinates"};

        // A lead-in points along the next line that moves in XY, as the machine reads it.
        QTest::newRow("PC to VM: lead-in past comment, Z and M lines")
            << pcVm << false << QStringList{"G41G1X10Y10", "(CONTOUR)", "G1Z-2", "M8", "G1X60Y10"}
            << QStringList{"G41G1X10000Y10000I50000J0", "(CONTOUR)", "G1Z-2000", "M8", "G1X60000Y10000"}
            << none;
        // G21 must not be mistaken for a G2 with something behind it, which would stop the search
        // at the wrong line. The arc starts at X20 Y20 with its centre 5000 to the left, so
        // counter-clockwise leads straight up: I0J5000.
        QTest::newRow("PC to VM: lead-in along an arc written G03, past a G21 line")
            << pcVm << false
            << QStringList{"G1X10Y0", "G3X20Y10I10J0", "G42G1X20Y20", "G21", "G03X10Y20I-5J0"}
            << QStringList{"G1X10000Y0", "G3X20000Y10000I10000J0", "G42G1X20000Y20000I0J5000", "G21",
                           "G03X10000Y20000I-5000J0"}
            << none;
        QTest::newRow("PC to MAYAK: lead-in past a comment gets its I")
            << pcMayak << false << QStringList{"G41G1X10Y10", "(CONTOUR)", "G1X60Y10"}
            << QStringList{"G41G1X10Y10I50.J0", "(CONTOUR)", "G1X60Y10"} << none;
        QTest::newRow("VM to MAYAK: lead-in along a full circle written G02 with I alone")
            << vmMayak << false << QStringList{"G41G1X10000Y5000", "G02I-10000"}
            << QStringList{"G41G1X10.Y5.I0J-10.", "G02X10.Y5.I0"} << none;
        QTest::newRow("MAYAK to VM: lead-in along an R arc")
            << mayakVm << false << QStringList{"G41X0Y0", "G2X10.Y0R5."}
            << QStringList{"G41X0Y0I0J5000", "G2X10000Y0R5000"} << none;

        // A block number that the renumbering takes with a "$", a sign or hexadecimal letters: the
        // conversion sees the block as renumbered, and converts it like any other.
        QTest::newRow("PC to MAYAK: N$FF renumbered, the block converted")
            << pcMayak << false << QStringList{"N$FFG1X5", "G2X7Y0I1J0"}
            << QStringList{"N1G1X5", "G2X7Y0I6.J0"} << none;
        // N$ has no digits at all and still becomes N5. The X12345 and Y100000 of that block must
        // reach the current point, because the arc after it has neither word and gets both written
        // out.
        QTest::newRow("PC to VM: N$ renumbered as the fifth block")
            << pcVm << false
            << QStringList{"N1G1X1", "N2G1X2", "N3G1X3", "N4G1X4", "N$G01Y100.X12.345", "G2I1J0"}
            << QStringList{"N1G1X1000", "N2G1X2000",          "N3G1X3000",
                           "N4G1X4000", "N5G01Y100000X12345", "G2X12345Y100000I1000J0"}
            << none;
        QTest::newRow("PC to VM: X taken as a block number, the arc's X made explicit")
            << pcVm << false << QStringList{"NX10Y5I3J0"} << QStringList{"N1X0Y5000I3000J0"} << none;
        QTest::newRow("PC to MAYAK: N$ compensation block, blanks kept")
            << pcMayak << true << QStringList{"N $ G41 X1 Y1", "G1 X5 Y1"}
            << QStringList{"N1 G41 X1 Y1I4.J0", "G1 X5 Y1"} << none;
        QTest::newRow("MAYAK to VM: N-$ renumbered, the block converted")
            << mayakVm << false << QStringList{"N-$1AG1X1.5"} << QStringList{"N1G1X1500"} << none;
    }
    // The lines are compared before the warnings, and QCOMPARE leaves the function on a mismatch,
    // so a wrong output hides a wrong warning until it is put right.
    void programs()
    {
        QFETCH(int, kind);
        QFETCH(bool, keepSpaces);
        QFETCH(QStringList, input);
        QFETCH(QStringList, output);
        QFETCH(QStringList, warnings);
        const auto [result, said] = runProgram(static_cast<ConversionKind>(kind), keepSpaces, input);
        QCOMPARE(result, output);
        QCOMPARE(said, warnings);
    }

    void manyWarningsKeepTheFirstAndCountTheRest()
    {
        QStringList input;
        for (int i = 0; i < 25; ++i)
            input << QStringLiteral("G91G1X%1").arg(i);
        ProcessingOptions options;
        options.conversion = ConversionKind::PcToVm;
        std::vector<std::string> lines;
        for (const QString& line : input)
            lines.push_back(line.toStdString());
        ConversionState state;
        SilentDisplay display;
        ProcessingRun run(options, state, display);
        run.run(joinProgramLines(lines));
        QCOMPARE(run.warnings().count(), 25);
        QCOMPARE(run.warnings().listed().size(), RunWarnings::kListed);
        QCOMPARE(QString::fromStdString(cli::runWarningText(run.warnings().listed().back())),
                 QStringLiteral("line 20: G91: incremental X and Y are converted as absolute coordinates"));
        QCOMPARE(QString::fromStdString(cli::runWarningCountText(run.warnings().count())),
                 QStringLiteral("25 warnings in all"));
    }
};

// The APPLESS main starts the tests without an application object. The moc file has to be included
// here because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(tst_ConversionRuns)
#include "tst_ConversionRuns.moc"

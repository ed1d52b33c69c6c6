/*
 * Tests a whole processing run, from the options and the text to the resulting text, the progress
 * shown and the failure reported. A run is built from options, a ConversionState and a display,
 * and optionally a routine that replaces the conversion; RecordingDisplay keeps what the run
 * showed so that it can be compared afterwards. Small tables cover clean-up, progress steps and
 * error messages. Larger comparisons run the same program twice, with and without the clean-up
 * thread's help, and ask for equal results. The last test checks how soon a run stops when asked
 * to.
 */
#include "TestLines.h"
#include "cli/CliTexts.h"
#include "common/ProgramLines.h"
#include "conversion/ConversionError.h"
#include "processing/ProcessingRun.h"

#include <QtTest>

#include <map>
#include <random>

using namespace prelvan;
using Lines = std::vector<std::string>;
// Lets the options be stored as a column of the test tables and fetched again with QFETCH.
Q_DECLARE_METATYPE(ProcessingOptions)

namespace {

// Remembers what a run showed: the counters' last values and where the bar moved.
struct RecordingDisplay : ProcessingDisplay {
    // Starts at -1 so that a run that reports no total differs from one that reports 0, which the
    // row with nothing but empty lines expects.
    int64_t totalLines = -1;
    int64_t processedLine = 0;
    std::vector<int64_t> totalHistory;
    std::map<int64_t, int32_t> progressAtLine; // processed line number -> bar position set there
    std::vector<int32_t> progressHistory;
    // True between a line number and the first bar position after it. It ties a position to its
    // line and keeps the 0 at the start and the closing 100 out of `progressAtLine`. With 3 lines
    // the history is 0, 33, 66, 99, 100, while the map holds 1 to 33, 2 to 66 and 3 to 99.
    bool lineStarted = false;
    void setTotalLines(int64_t count) override
    {
        // A new total also ends the line in hand, so a position set after it is not booked under
        // that line's number.
        lineStarted = false;
        totalLines = count;
        totalHistory.push_back(count);
    }
    void setProcessedLine(int64_t number) override
    {
        processedLine = number;
        lineStarted = true;
    }
    void setProgress(int32_t position) override
    {
        progressHistory.push_back(position);
        if (lineStarted)
            progressAtLine[processedLine] = position;
        lineStarted = false;
    }
};

// The lines differ from each other, so a lost or swapped one shows up, and they hold neither
// blanks nor an N, so the clean-up passes leave them alone.
Lines numberedLines(int count)
{
    Lines lines;
    for (int i = 0; i < count; ++i)
        lines.push_back("G1X" + std::to_string(i));
    return lines;
}

// Runs over the lines joined with CR LF and cuts the result back into lines.
Lines runOver(ProcessingRun& run, const Lines& input)
{
    const std::string result = run.run(joinProgramLines(input)).text;
    return splitProgramLines(result);
}

// The conversion keeps its default value, which counts as nothing chosen: with three times false,
// `processingRefusal` turns the run down. Tests that convert set `conversion` afterwards.
ProcessingOptions cleanupOnly(bool spaces, bool numbers, bool empty)
{
    ProcessingOptions options;
    options.Probel = spaces;
    options.NomerKadra = numbers;
    options.Pustostr = empty;
    return options;
}

// A stand-in conversion that fails on a block holding "BAD" and reads the next block otherwise.
void failOnBad(std::string& line, ConversionRun& run)
{
    if (line.find("BAD") != std::string::npos)
        throw ConversionError("-");
    // Appending the next block makes visible what the conversion could look ahead to: B before C
    // becomes "B|C". The last line has no next one and stays as it is, and an empty line stays
    // empty so that the run can still remove it.
    if (!line.empty() && run.LineIndex + 1 < run.WorkLines.size())
        line.append("|").append(run.WorkLines.at(run.LineIndex + 1));
}

// A program of shapes the generator of the benchmark does not write: blanks inside words and
// between a letter and its number, signs and leading zeros, digit runs up to 16, repeated and bare
// letters, comments open and closed, lines repeated, and now and then a number no conversion reads.
std::string oddProgram(std::mt19937& rng, int lines)
{
    static const char letters[] = "GXYZIJAUKRFMNST";
    // Draws from 1000 and compares with ten times the percentage, so `chance(5)` holds for 50 of
    // 1000 values. Each call uses up one random number, so adding or moving a call changes every
    // program generated after it.
    auto chance = [&](int percent) { return static_cast<int>(rng() % 1000) < percent * 10; };
    std::string text;
    for (int i = 0; i < lines; ++i) {
        std::string line;
        if (chance(2)) {
            line = "%";
        } else if (chance(2)) {
            line = "(X 1.5 Y-2 I0)";
        } else {
            if (chance(30)) {
                // Now and then a block number the renumbering takes with more than its digits.
                static const char* const forms[] = {"", "", "", "", "$", "X", "-", "0x", " $", "+$"};
                static const char* const hexTails[] = {"", "", "FF", "A", "C"};
                line += "N";
                // Four of the ten forms are empty and leave a plain number. Otherwise a prefix and
                // a tail can combine, for instance "0x", 123 and "FF" to N0x123FF, of which the
                // renumbering takes more than the decimal digits.
                line += forms[rng() % 10];
                line += std::to_string(rng() % 100000);
                line += hexTails[rng() % 5];
            }
            if (chance(2))
                line += rng() % 2 ? "G41" : "G42";
            // Zero to eight words, so a line may also hold a block number alone or nothing at all.
            for (int w = static_cast<int>(rng() % 9); w > 0; --w) {
                // `sizeof` counts the terminating zero of the array, which must not be drawn as a
                // letter.
                const char letter = letters[rng() % (sizeof letters - 1)];
                line += letter;
                if (chance(5) && std::string_view("XYIJ").find(letter) == std::string_view::npos)
                    continue; // a bare letter
                static const char* const gaps[] = {"", "", "", " ", "  "};
                line += gaps[rng() % 5];
                static const char* const signs[] = {"", "", "", "-", "+", " ", "-0"};
                line += signs[rng() % 7];
                // Short numbers are the more frequent ones; 12 and 16 digits bring values beyond
                // the range of a 32-bit integer.
                static const int lengths[] = {1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 16};
                for (int d = lengths[rng() % 12]; d > 0; --d)
                    line += char('0' + rng() % 10);
                if (chance(50)) {
                    line += '.';
                    for (int d = static_cast<int>(rng() % 7); d > 0; --d)
                        line += char('0' + rng() % 10);
                }
                // An exponent turns a short number into a far larger or smaller one, and puts a
                // letter E or e inside a number.
                if (chance(1))
                    line += rng() % 2 ? "E3" : "e-2";
                if (chance(20))
                    line += ' ';
            }
            // The comment has no closing bracket, yet holds X and Y with numbers. When the line is
            // tripled below, further words follow behind the open bracket.
            if (chance(5))
                line += " (OPEN X1 Y2";
            if (chance(1))
                line = line + line + line;
        }
        text += line;
        // One break in twenty is a lone LF or CR. A lone CR before an empty line that ends in a
        // lone LF merges with it into one CR LF, so the text can have slightly fewer lines than
        // asked for.
        text += chance(5) ? (rng() % 2 ? "\n" : "\r") : "\r\n";
    }
    return text;
}

// A conversion as a run without the clean-up thread's help calls it: the block's letters found
// in the line it is given, no plan.
template <ConversionKind kind> void convertUnaided(std::string& line, ConversionRun& run)
{
    // Reset at each call, since the routine is called block by block and would otherwise find the
    // letters and the plan that the run has set for this block.
    run.letters = nullptr;
    run.plan = BlockPlan();
    conversionRoutine(kind)(line, run);
}
// The kind is a template argument of `convertUnaided`, so this switch has to pick the matching
// instance for a kind known at run time. A new kind needs a case here too, or it falls through to
// null as None does.
ConvertBlockRoutine unaided(ConversionKind kind)
{
    switch (kind) {
    case ConversionKind::PcToMayak:
        return &convertUnaided<ConversionKind::PcToMayak>;
    case ConversionKind::PcToVm:
        return &convertUnaided<ConversionKind::PcToVm>;
    case ConversionKind::VmToMayak:
        return &convertUnaided<ConversionKind::VmToMayak>;
    case ConversionKind::MayakToVm:
        return &convertUnaided<ConversionKind::MayakToVm>;
    case ConversionKind::None:
        break;
    }
    return nullptr;
}

} // namespace

class tst_ProcessingRun : public QObject {
    Q_OBJECT
private slots:
    void refusals()
    {
        // The second argument tells whether there is text. With nothing chosen that message comes
        // first even when the editor is empty; a conversion alone, without any clean-up, is enough
        // to run.
        QCOMPARE(processingRefusal(cleanupOnly(false, false, false), true),
                 std::optional(kNothingChosenMessage));
        QCOMPARE(processingRefusal(cleanupOnly(false, false, false), false),
                 std::optional(kNothingChosenMessage));
        QCOMPARE(processingRefusal(cleanupOnly(true, false, false), false),
                 std::optional(kEmptyEditorMessage));
        ProcessingOptions conversionOnly = cleanupOnly(false, false, false);
        conversionOnly.conversion = ConversionKind::PcToMayak;
        QCOMPARE(processingRefusal(conversionOnly, true), std::nullopt);
    }

    void cleanupRun_data()
    {
        QTest::addColumn<ProcessingOptions>("options");
        QTest::addColumn<Lines>("input");
        QTest::addColumn<Lines>("output");
        QTest::addColumn<int>("totalLines");
        // Four lines come out but the total says 3: the empty line put in front is not counted.
        // "G01 X7" has no block number, so it gets none and uses none up.
        QTest::newRow("blanks and numbers")
            << cleanupOnly(true, true, true) << Lines{"N10 G01 X5", "N20 G00", "G01 X7"}
            << Lines{"", "N1G01X5", "N2G00", "G01X7"} << 3;
        QTest::newRow("empty first line put in front")
            << cleanupOnly(true, true, true) << numberedLines(5)
            << Lines{"", "G1X0", "G1X1", "G1X2", "G1X3", "G1X4"} << 5;
        // With no line left, the empty first line is not added either and the result is an empty
        // text.
        QTest::newRow("only empty lines leave nothing")
            << cleanupOnly(true, true, true) << Lines{"", "", ""} << Lines{} << 0;
        // Blanks are removed before the test for emptiness, so a line of three blanks becomes
        // empty and goes. In the next row the blanks stay and so does the line.
        QTest::newRow("blank line removed with blanks and empty lines")
            << cleanupOnly(true, false, true) << Lines{"A", "   ", "B"} << Lines{"", "A", "B"} << 2;
        QTest::newRow("blank line kept with empty lines only")
            << cleanupOnly(false, false, true) << Lines{"A", "   ", "B"} << Lines{"", "A", "   ", "B"} << 3;
        QTest::newRow("empty lines kept when not chosen")
            << cleanupOnly(true, false, false) << Lines{"", "A", ""} << Lines{"", "A", ""} << 3;
        QTest::newRow("consecutive empty lines all removed")
            << cleanupOnly(false, false, true) << Lines{"A", "", "", "", "B", ""} << Lines{"", "A", "B"} << 2;
    }
    void cleanupRun()
    {
        QFETCH(ProcessingOptions, options);
        QFETCH(Lines, input);
        QFETCH(Lines, output);
        QFETCH(int, totalLines);
        ConversionState state;
        RecordingDisplay display;
        ProcessingRun run(options, state, display);
        QCOMPARE(runOver(run, input), output);
        QCOMPARE(display.totalLines, totalLines);
        // The first total shown is the input's line count, before any removal; the last one,
        // checked above, has the removed lines taken off.
        QCOMPARE(display.totalHistory.front(), static_cast<int32_t>(input.size()));
        QCOMPARE(display.progressHistory.back(), 100);
    }

    void blockNumbersStartAtOneEveryRun()
    {
        ConversionState state;
        RecordingDisplay display;
        ProcessingRun first(cleanupOnly(false, true, true), state, display);
        QCOMPARE(runOver(first, {"N5", "N6"}), (Lines{"", "N1", "N2"}));
        // The counter holds the last number given out, not the next one. It belongs to the run:
        // the second run shares `state` and `display` with the first and still begins at N1.
        QCOMPARE(first.BlockCounter, 2);
        ProcessingRun second(cleanupOnly(false, true, true), state, display);
        QCOMPARE(runOver(second, {"N5"}), (Lines{"", "N1"}));
    }

    void secondRunKeepsOneEmptyLineOnTop()
    {
        ConversionState state;
        RecordingDisplay display;
        ProcessingRun first(cleanupOnly(true, true, true), state, display);
        Lines text = runOver(first, {"A", "B"});
        // The input now has the empty line of the first run on top. The result must again have one
        // there, not two, so processing a text repeatedly does not make it grow.
        ProcessingRun second(cleanupOnly(true, true, true), state, display);
        text = runOver(second, text);
        QCOMPARE(text, (Lines{"", "A", "B"}));
    }

    void progressBelowHundredLines_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QList<int>>("positions");
        // Below 100 lines each line moves the bar by 100 divided by the line count, rounded down:
        // 3 lines give steps of 33, ending at 99. A closing 100 makes up for the rounding, which
        // for a single line shows 100 twice.
        QTest::newRow("1 line") << 1 << QList<int>{0, 100, 100};
        QTest::newRow("3 lines") << 3 << QList<int>{0, 33, 66, 99, 100};
    }
    void progressBelowHundredLines()
    {
        QFETCH(int, lines);
        QFETCH(QList<int>, positions);
        ConversionState state;
        RecordingDisplay display;
        ProcessingRun run(cleanupOnly(true, false, false), state, display);
        runOver(run, numberedLines(lines));
        QCOMPARE(QList<int>(display.progressHistory.begin(), display.progressHistory.end()), positions);
    }

    void progress99LinesClimbsByOne()
    {
        ConversionState state;
        RecordingDisplay display;
        ProcessingRun run(cleanupOnly(true, false, false), state, display);
        runOver(run, numberedLines(99));
        // 101 positions are the 0 at the start, one for each of the 99 lines and the closing 100.
        QCOMPARE(display.progressHistory.size(), std::size_t(101));
        for (int line = 1; line <= 99; ++line)
            QCOMPARE(display.progressAtLine[line], line);
        QCOMPARE(display.progressHistory.back(), 100);
    }

    void progressFromHundredLines_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("firstIndex");
        QTest::addColumn<int>("stride");
        QTest::addColumn<int>("updates");
        // From 100 lines on the bar moves at each index that is a multiple of the line count
        // divided by 100, rounded down, but not at index 0. For 1000 lines the divisor is 10, and
        // the indexes 10, 20 up to 990 make 99 moves.
        QTest::newRow("100 lines: 1..99 at index 1..99") << 100 << 1 << 1 << 99;
        QTest::newRow("150 lines: P runs up to 149") << 150 << 1 << 1 << 149;
        QTest::newRow("1000 lines: every tenth index") << 1000 << 10 << 10 << 99;
    }
    void progressFromHundredLines()
    {
        QFETCH(int, lines);
        QFETCH(int, firstIndex);
        QFETCH(int, stride);
        QFETCH(int, updates);
        ConversionState state;
        RecordingDisplay display;
        ProcessingRun run(cleanupOnly(true, false, false), state, display);
        runOver(run, numberedLines(lines));
        QCOMPARE(int(display.progressAtLine.size()), updates);
        for (int k = 1; k <= updates; ++k) {
            const int index = firstIndex + (k - 1) * stride;
            // Indexes count from 0 and shown line numbers from 1, hence the `+ 1`. With 150 lines
            // the divisor is 1 and k reaches 149, so the positions for k from 100 on are held at
            // 100.
            QCOMPARE(display.progressAtLine[index + 1], std::min(k, 100));
        }
        QCOMPARE(display.progressHistory.back(), 100);
    }

    void removalsMakeTheDisplayLagInRegimeB()
    {
        // 105 lines, 10 of them empty: D stays 1 and the marks follow the shrinking index.
        Lines input;
        for (int i = 0; i < 105; ++i)
            input.push_back(i % 10 == 5 ? "" : "G1");
        ConversionState state;
        RecordingDisplay display;
        ProcessingRun run(cleanupOnly(false, false, true), state, display);
        const Lines output = runOver(run, input);
        // Indexes 5, 15 up to 95 are the 10 empty lines. 95 lines are kept, and the one put in
        // front makes 96, which the total of 95 leaves out.
        QCOMPARE(int(output.size()), 96);
        QCOMPARE(display.totalLines, 95);
        // Every handled line that is kept with an index >= 1 moved the bar; never a jump of two.
        int previous = 0;
        // The map is sorted by line number, so this walks the positions in the order in which the
        // bar has to climb.
        for (const auto& [line, position] : display.progressAtLine) {
            QVERIFY(position == previous + 1);
            previous = position;
        }
        QVERIFY(previous >= 90);
    }

    void conversionSeesNextBlockAndFailureNamesTheLine()
    {
        ConversionState state;
        state.ArcI = 7;
        RecordingDisplay display;
        ProcessingOptions options = cleanupOnly(false, false, true);
        options.conversion = ConversionKind::PcToMayak;
        ProcessingRun ok(options, state, display, failOnBad);
        // A is followed by an empty line that has not been removed yet when A is converted, so it
        // sees an empty next block and becomes "A|". The removal of a line comes when the run
        // reaches it.
        QCOMPARE(runOver(ok, {"A", "", "B", "C"}), (Lines{"", "A|", "B|C", "C"}));
        // `failOnBad` does not touch ArcI, so it is the run that has cleared the 7 set above.
        // Values from earlier work must not reach into a new run.
        QCOMPARE(state.ArcI, 0.0);

        ProcessingRun failing(options, state, display, failOnBad);
        try {
            runOver(failing, {"A", "", "", "B", "BAD", "C"});
            QFAIL("the run must fail");
        } catch (const ProcessingFailed& failure) {
            // The number counts lines of the input from 1, including the two removed ones, so that
            // it can be found in the text the run was given.
            QCOMPARE(failure.lineNumber(), 5);
            QCOMPARE(failure.number(), std::string("-"));
        }
        QCOMPARE(display.processedLine, 3); // two lines removed before it
    }

    // With the clean-up passes on, the conversion takes each block's letters from the clean-up
    // thread; on a text they leave as it is, the result must be the one a run without them gives.
    void conversionsAlikeWithAndWithoutCleanup()
    {
        // The lines hold no blanks and are numbered from N1 upwards without a gap, so both passes
        // leave them unchanged. A line added here has to keep to that, or the two results differ
        // for a reason other than the conversion.
        const Lines clean = {"%",
                             "N1G1X10.5Y-2.25F300",
                             "N2G2X20.Y10.I5.J2.5",
                             "N3G3I-4J3",
                             "N4G41G1X30.Y5.(TOOLX9Y9)",
                             "N5G2X40.Y15.I10.J0",
                             "N6G1Z-1.5A90.K2R3(OPENX1",
                             "N7G42G1Y7.",
                             "N8G1X35000Y-7000",
                             "N9$",
                             "N10G91G1X1.Y1.",
                             "N11G90G3X0Y0I-5.J-5."};
        for (const ConversionKind kind : {ConversionKind::PcToMayak, ConversionKind::PcToVm,
                                          ConversionKind::VmToMayak, ConversionKind::MayakToVm}) {
            Lines results[2];
            for (const bool cleanup : {false, true}) {
                ConversionState state;
                RecordingDisplay display;
                // Removing empty lines is on in both runs; `cleanup` switches just the blanks and
                // the numbers, and also picks the slot in `results`.
                ProcessingOptions options = cleanupOnly(cleanup, cleanup, true);
                options.conversion = kind;
                ProcessingRun run(options, state, display);
                results[cleanup] = runOver(run, clean);
            }
            QCOMPARE(results[true], results[false]);
        }
    }

    // A run plans words and finds each block's letters on the clean-up thread, from the line as the
    // clean-up leaves it; a run given a routine that ignores them finds the letters in the line
    // itself. On odd programs both give the same text, or fail at the same line with the same
    // message.
    void plannedRunsConvertOddProgramsAlike()
    {
        std::mt19937 rng(4711);
        int lines = 0;
        for (int program = 0; program < 40; ++program) {
            const std::string text = oddProgram(rng, 3000);
            for (const ConversionKind kind : {ConversionKind::PcToMayak, ConversionKind::PcToVm,
                                              ConversionKind::VmToMayak, ConversionKind::MayakToVm}) {
                std::string results[2];
                for (const bool planned : {false, true}) {
                    ConversionState state;
                    RecordingDisplay display;
                    // Over any six programs in a row these two remainders give all four
                    // combinations of the passes, among them neither, as in program 3.
                    ProcessingOptions options = cleanupOnly(program % 3 != 0, program % 2 == 0, true);
                    options.conversion = kind;
                    // The three-argument form leaves the choice of the routine to the run, the
                    // other one hands it `unaided`. Both branches are temporaries of the same
                    // type, so the run is built in place, without a copy or a move.
                    ProcessingRun run = planned ? ProcessingRun(options, state, display)
                                                : ProcessingRun(options, state, display, unaided(kind));
                    try {
                        results[planned] = run.run(text).text;
                    } catch (const ProcessingFailed& failure) {
                        // A failure is written down as text, so that it is compared like a result:
                        // the line, the number and the line that read it must agree too.
                        results[planned] = std::to_string(failure.lineNumber()) + ": " + failure.number() +
                                           " " + std::to_string(failure.readByLine());
                    }
                    if (planned)
                        lines += static_cast<int>(
                            std::count(results[planned].begin(), results[planned].end(), '\n'));
                }
                QCOMPARE(results[true], results[false]);
            }
        }
        QVERIFY(lines > 200000); // most runs went to the end
    }

    // A failure names the line that holds the number, as it can be found in the text, and the
    // number as far as it can be read in a message line.
    void failureNamesTheNumberAndItsLine_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<Lines>("input");
        QTest::addColumn<int>("lineNumber");
        QTest::addColumn<QByteArray>("message");
        const std::string longNumber = "1" + std::string(100000, '0');
        QTest::newRow("next arc's I, PC to MAYAK")
            << int(ConversionKind::PcToMayak) << Lines{"G1X1", "", "G41X1Y1", "G2I+J1"} << 4
            << QByteArray("'+' is not a valid number, read by the block before it (line 3)");
        QTest::newRow("next move's X, PC to VM")
            << int(ConversionKind::PcToVm) << Lines{"G42", "G1X"} << 2
            << QByteArray("'' is not a valid number, read by the block before it (line 1)");
        QTest::newRow("next arc's J, VM to MAYAK")
            << int(ConversionKind::VmToMayak) << Lines{"G41X0Y0", "G3I1J-"} << 2
            << QByteArray("'-' is not a valid number, read by the block before it (line 1)");
        QTest::newRow("next move's Y, MAYAK to VM")
            << int(ConversionKind::MayakToVm) << Lines{"G41X0Y0", "G1X1Y-"} << 2
            << QByteArray("'-' is not a valid number, read by the block before it (line 1)");
        // The search for the next move passes over M3, the empty line and the comment, so four
        // lines can lie between the reading block and the number.
        QTest::newRow("next move three lines on, PC to VM")
            << int(ConversionKind::PcToVm) << Lines{"G41X1Y1", "M3", "", "(X1)", "G1X-"} << 5
            << QByteArray("'-' is not a valid number, read by the block before it (line 1)");
        QTest::newRow("next arc's R without a number, MAYAK to VM")
            << int(ConversionKind::MayakToVm) << Lines{"G41X1Y1", "G3X5.R"} << 2
            << QByteArray("'' is not a valid number, read by the block before it (line 1)");
        // 1E300 can be read as a number, but the centre cannot be worked out from it. It is
        // reported in the same way as text that is no number.
        QTest::newRow("next arc's R too large for its centre, PC to VM")
            << int(ConversionKind::PcToVm) << Lines{"G41X0Y0", "G2X1Y0R1E300"} << 2
            << QByteArray("'1E300' is not a valid number, read by the block before it (line 1)");
        // The number stands in the block being converted, so the message has no part about another
        // line reading it.
        QTest::newRow("the block's own number") << int(ConversionKind::MayakToVm) << Lines{"G41X+", "G1X1"}
                                                << 1 << QByteArray("'+' is not a valid number");
        // The 1 and 39 zeros make the 40 characters shown; an ellipsis marks the cut.
        QTest::newRow("a 100,000-digit number shows 40 characters")
            << int(ConversionKind::PcToMayak) << Lines{"G1X" + longNumber} << 1
            << QByteArray("'1" + QByteArray(39, '0') + "\u2026' is not a valid number");
    }
    void failureNamesTheNumberAndItsLine()
    {
        QFETCH(int, kind);
        QFETCH(Lines, input);
        QFETCH(int, lineNumber);
        QFETCH(QByteArray, message);
        ConversionState state;
        RecordingDisplay display;
        // No clean-up pass is set here, so the empty lines in the table stay where they are during
        // the run.
        ProcessingOptions options;
        options.conversion = static_cast<ConversionKind>(kind);
        ProcessingRun run(options, state, display);
        try {
            runOver(run, input);
            QFAIL("the run must fail");
        } catch (const ProcessingFailed& failure) {
            QCOMPARE(failure.lineNumber(), lineNumber);
            // Goes through the command line's own wording, so the cut of long numbers and the
            // "read by" part are tested along with the values the exception carries.
            QCOMPARE(QByteArray::fromStdString(cli::badNumberText(failure.number(), failure.readByLine())),
                     message);
        }
    }

    // A run asked to stop ends within a few thousand lines of the question, whichever passes it
    // makes, with nothing but Cancelled.
    void aRunAskedToStopEndsSoon_data()
    {
        QTest::addColumn<ProcessingOptions>("options");
        QTest::newRow("clean-up only") << cleanupOnly(true, true, true);
        ProcessingOptions conversion = cleanupOnly(false, false, false);
        conversion.conversion = ConversionKind::PcToMayak;
        QTest::newRow("conversion only") << conversion;
    }
    void aRunAskedToStopEndsSoon()
    {
        QFETCH(ProcessingOptions, options);
        ConversionState state;
        RecordingDisplay display;
        ProcessingRun run(options, state, display);
        int asked = 0;
        // Says no the first time and yes the second, so the run has to go on after a no and must
        // ask repeatedly.
        const CancelCheck stopOnSecond = [&] { return ++asked == 2; };
        QVERIFY_THROWS_EXCEPTION(
            Cancelled, run.run(joinProgramLines(numberedLines(100000)), nullptr, nullptr, stopOnSecond));
        // Exactly two questions: after the yes the run must not ask again.
        QCOMPARE(asked, 2);
        QVERIFY(display.processedLine > 0);
        // Two questions within 8192 lines means one at least every 4096 lines on average. The text
        // has 100000 lines, so a run that went on to its end would be far beyond this limit.
        QVERIFY(display.processedLine <= 2 * 4096);
    }
};

// The runs need no application object, so the main function without one is enough.
QTEST_APPLESS_MAIN(tst_ProcessingRun)
#include "tst_ProcessingRun.moc"

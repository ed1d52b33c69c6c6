#include "conversion/BlockSteps.h"
#include "conversion/Conversion.h"
#include "conversion/ConversionError.h"
#include "conversion/NcWord.h"
#include "conversion/NumberWriting.h"
#include "conversion/WordPlanning.h"
#include "conversion/internal/ExactDecimal.h"
#include "conversion/internal/NumberScan.h"

#include "NumberGrammar.h"
#include "TestLines.h"
#include "TestText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace prelvan;

namespace {

// Lines mostly made of NC characters, so that the routines get past their first checks, with
// arbitrary bytes (NUL and code page 1251 letters included) mixed in.
std::string randomLine(std::mt19937& rng)
{
    static const char nc[] = "XYIJFMGNZAUKR0123456789.+-eE %$ 4142()";
    std::uniform_int_distribution<int> length(0, 40);
    std::uniform_int_distribution<int> pick(0, 99);
    std::uniform_int_distribution<int> ncChar(0, int(sizeof nc) - 2);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string line;
    const int n = pick(rng) < 3 ? 200 : length(rng);
    for (int i = 0; i < n; ++i)
        line += pick(rng) < 85 ? nc[ncChar(rng)] : static_cast<char>(byte(rng));
    return line;
}

// The comments of a line, in order: "(" to the next ")", or to the end of the line.
std::vector<std::string> commentsOf(std::string_view line)
{
    std::vector<std::string> comments;
    for (std::size_t open = line.find('('); open != std::string_view::npos;) {
        const std::size_t close = line.find(')', open);
        const std::size_t end = close == std::string_view::npos ? line.size() : close + 1;
        comments.emplace_back(line.substr(open, end - open));
        open = line.find('(', end);
    }
    return comments;
}

// A block of words as the conversions meet them: letters with plain numbers of every length, some
// bare letters, blanks, markers, signs and exponents among them.
std::string randomBlock(std::mt19937& rng)
{
    static const char letters[] = "GXYZIJAUKRFMNXYIJ";
    static const char extras[] = " %$(e-E.";
    std::uniform_int_distribution<int> pick(0, 99);
    std::string line = pick(rng) < 30 ? std::string("G4") + char('0' + rng() % 3) : std::string();
    const int words = 1 + static_cast<int>(rng() % 8);
    for (int w = 0; w < words; ++w) {
        line += letters[rng() % (sizeof letters - 1)];
        if (pick(rng) < 5)
            continue; // a bare letter
        if (pick(rng) < 30)
            line += '-';
        for (int d = static_cast<int>(rng() % 9); d > 0; --d)
            line += char('0' + rng() % 10);
        if (pick(rng) < 60)
            line += '.';
        for (int d = static_cast<int>(rng() % 5); d > 0; --d)
            line += char('0' + rng() % 10);
        if (pick(rng) < 4)
            line += extras[rng() % (sizeof extras - 1)];
        if (pick(rng) < 6)
            line += "(X1 Y-2.5 I3)"; // a comment among the words, with words of its own
    }
    return line;
}

double randomDouble(std::mt19937_64& rng)
{
    const uint64_t bits = rng();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

} // namespace

class tst_ConversionFuzz : public QObject {
    Q_OBJECT
private slots:
    void toolkitOnRandomLines()
    {
        std::mt19937 rng(12345);
        std::mt19937_64 values(777);
        const char letters[] = "XYIJFMZ";
        for (int round = 0; round < 20000; ++round) {
            std::string line = randomLine(rng);
            QVERIFY(scanNumber(line) >= 0);
            try {
                (void)readValueText(line);
            } catch (const ConversionError&) {
            }
            ConversionState s;
            const char letter = letters[round % 7];
            const std::string text = ExtractWordValue(line, letter, s);
            QVERIFY(s.ValueCode >= 1);
            if (s.ValueCode <= 11)
                QCOMPARE(text.size(), std::size_t(10));
            else
                QCOMPARE(text.size(), std::size_t(s.ValueCode - 1));
            const std::size_t before = line.size();
            const std::size_t removed = std::min<std::size_t>(s.ValueCode - 1, before + 1 - s.ValuePos);
            const double value = randomDouble(values);
            if (round % 2)
                ReplaceWordValue(line, value, s);
            else
                ReplaceWordValueFixed(line, value, s);
            QVERIFY(line.size() <= before - removed + 10);
            QVERIFY(FindWordInsertPos(letter, line) >= 1);
        }
    }

    void generalFormatReadsBack()
    {
        std::mt19937_64 rng(4242);
        for (int round = 0; round < 20000; ++round) {
            const double v = randomDouble(rng);
            const std::string text = formatGeneral(v);
            if (!std::isfinite(v))
                continue;
            const double back = readValueText(text);
            // 15 significant digits: within half a unit of the 15th digit
            QVERIFY2(back == v || std::fabs(back - v) <= std::fabs(v) * 5.1e-15 || std::fabs(v) < 1e-300,
                     text.c_str());
            QVERIFY(formatFixed3(v).size() >= 5);
        }
    }

    void conversionOnRandomPrograms_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("PC to MAYAK") << int(ConversionKind::PcToMayak);
        QTest::newRow("PC to VM") << int(ConversionKind::PcToVm);
        QTest::newRow("VM to MAYAK") << int(ConversionKind::VmToMayak);
        QTest::newRow("MAYAK to VM") << int(ConversionKind::MayakToVm);
    }
    void conversionOnRandomPrograms()
    {
        QFETCH(int, kind);
        const auto chosen = static_cast<ConversionKind>(kind);
        const ConvertBlockRoutine convert = conversionRoutine(chosen);
        QVERIFY(convert != nullptr);
        std::mt19937 rng(2024 + kind);
        ConversionState state; // one for all runs, as in the program
        for (int program = 0; program < 2000; ++program) {
            std::vector<std::string> lines;
            const int count = 1 + program % 6;
            for (int i = 0; i < count; ++i) {
                // A program line never holds a line break.
                std::string line = randomLine(rng);
                std::replace(line.begin(), line.end(), '\r', ' ');
                std::replace(line.begin(), line.end(), '\n', ' ');
                // Compensation blocks and arcs are what read the next block; make them common.
                static const char* const codes[] = {"G41", "G42", "G2", "G3", "", "", "", ""};
                line.insert(0, codes[rng() % 8]);
                lines.push_back(line);
            }
            WorkLinesOf work(lines);
            std::string valueText;
            state.ArcI = state.ArcJ = 0.0;
            for (int32_t index = 0; index < count; ++index) {
                std::string line(work.current());
                const std::vector<std::string> comments = commentsOf(line);
                ConversionRun run{work, index, valueText, state, chosen};
                try {
                    convert(line, run);
                } catch (const ConversionError&) {
                    break; // ends the run, as the driver does
                }
                // Comments come back as they were, whatever was written around them.
                QCOMPARE(commentsOf(line), comments);
                work.storeCurrent(line);
                work.advance();
            }
            QVERIFY(work.size() <= count + 1);
            for (const double v :
                 {state.CurX, state.CurY, state.PrevX, state.PrevY, state.NextDX, state.NextDY, state.ArcI,
                  state.ArcJ, state.CurZ, state.CurA, state.CurU, state.CurK, state.CurR})
                QVERIFY(std::isfinite(v));
        }
    }

    // A word planned ahead is converted as the conversion's own reading converts it: the same
    // lines, the same state, the same failures, block after block.
    void plannedWordsConvertAlike_data() { conversionOnRandomPrograms_data(); }
    void plannedWordsConvertAlike()
    {
        QFETCH(int, kind);
        const auto chosen = static_cast<ConversionKind>(kind);
        const ConvertBlockRoutine convert = conversionRoutine(chosen);
        const PlanBlockRoutine plan = conversionPlanner(chosen);
        QVERIFY(convert != nullptr && plan != nullptr);
        std::mt19937 rng(77 + kind);
        ConversionState planned, unplanned;
        int plannedWords = 0, plannedCentres = 0;
        for (int program = 0; program < 3000; ++program) {
            std::vector<std::string> lines;
            const int count = 1 + program % 5;
            for (int i = 0; i < count; ++i)
                lines.push_back(program % 4 == 0 ? randomLine(rng) : randomBlock(rng));
            for (std::string& line : lines)
                std::replace_if(
                    line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
            // Planned all before any is converted, as the clean-up thread plans a batch.
            BlockPlanner planner;
            std::string hidden;
            for (const std::string& line : lines)
                planBlock(plan, line, BlockLetters(line), planner, hidden);
            WorkLinesOf withPlan(lines), without(lines);
            std::string planText, plainText;
            for (int32_t index = 0; index < count; ++index) {
                std::string planLine(withPlan.current());
                std::string plainLine(without.current());
                ConversionRun planRun{withPlan, index, planText, planned, chosen};
                planRun.plan = planner.plan(static_cast<std::size_t>(index));
                for (const char letter : kPlannedLetters)
                    plannedWords += planRun.plan.word(letter) != nullptr;
                for (const char letter : {'I', 'J'})
                    plannedCentres += planRun.plan.word(letter) != nullptr;
                ConversionRun plainRun{without, index, plainText, unplanned, chosen};
                bool planFailed = false, plainFailed = false;
                try {
                    convert(planLine, planRun);
                } catch (const ConversionError&) {
                    planFailed = true;
                }
                try {
                    convert(plainLine, plainRun);
                } catch (const ConversionError&) {
                    plainFailed = true;
                }
                QCOMPARE(planFailed, plainFailed);
                if (planFailed)
                    break;
                QCOMPARE(planLine, plainLine);
                QCOMPARE(std::memcmp(&planned, &unplanned, sizeof planned), 0);
                withPlan.storeCurrent(planLine);
                withPlan.advance();
                without.storeCurrent(plainLine);
                without.advance();
            }
        }
        QVERIFY(plannedWords > 3000); // the plans were there to be used
        // Centres from the point the blocks before leave, in the conversions that measure them so.
        if (chosen == ConversionKind::VmToMayak || chosen == ConversionKind::MayakToVm)
            QVERIFY(plannedCentres > 100);
    }
};

QTEST_APPLESS_MAIN(tst_ConversionFuzz)
#include "tst_ConversionFuzz.moc"

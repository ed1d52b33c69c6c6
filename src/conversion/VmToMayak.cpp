#include "conversion/VmToMayak.h"

#include "conversion/BlockSteps.h"
#include "conversion/MotionHelpers.h"
#include "conversion/NcWord.h"
#include "conversion/WordPlanning.h"

namespace prelvan {

namespace {

// Thousandths to whole units, plus a stored value.
constexpr Scaling kToUnits{-3, false, 1};
// Whole units to thousandths, exactly.
constexpr Scaling kInThousandths{3, false, 0};

// The block's word for `letter` in whole units plus `origin` (0 for a plain scaling, the arc's
// start point for a centre), written back; false when the word has no number, which leaves it
// as it stands.
// (Out of line: the path of a planned word, which comes first, stays small.)
[[gnu::noinline]] bool convertWord(std::string& line, char letter, double origin, double& stored,
                                   ConversionRun& run)
{
    CountedValue sum;
    if (!readScaledWord(line, letter, kToUnits, origin, run, sum))
        return false;
    stored = sum.value;
    replaceValueFixed(line, sum, run);
    return true;
}

// A value of the next block in whole units plus `origin`, exact. The text is read without a look
// at ValueCode, so a bare letter is an unreadable number.
double nextValuePlus(std::string_view next, char letter, double origin, ConversionState& s)
{
    const std::string text = ExtractWordValue(next, letter, s);
    return readScaled(text, kToUnits, origin).value;
}

// Words this conversion composes are written whole, unrounded and pointed.
std::string composedText(double value, ConversionRun&)
{
    return pointedWholeText(value);
}

void writeCentreWord(std::string& line, char letter, double value, ConversionRun& run)
{
    writeOrAddWord(line, letter, value, true, &composedText, run);
}

// Steps of a compensation block from the next block on; every number they read is the next
// block's.
void compensationBlock(std::string& line, const NextMove& next, ConversionRun& run)
{
    ConversionState& s = run.state;
    std::optional<NextArcCentre> arc;
    if (next.arc()) {
        // The arc is read in thousandths, from the current point in them.
        const auto thousandths = [](double units) {
            return readScaled(shortestText(units), kInThousandths, 0.0).value;
        };
        arc = readNextArcCentre(next, thousandths(s.CurX), thousandths(s.CurY), &readNextNumber,
                                &readNextNumber, s);
    }
    if (arc) {
        // The tangent at the arc's start is perpendicular to its radius: the centre's Y offset
        // gives this block's I and its X offset this block's J, a direction, as VM's.
        s.ArcJ = signedBy(readScaled(arc->jText, kToUnits, 0.0).value, s.ArcSignA);
        writeCentreWord(line, 'I', s.ArcJ, run);
        s.ArcI = signedBy(readScaled(arc->iText, kToUnits, 0.0).value, s.ArcSignB);
        writeCentreWord(line, 'J', s.ArcI, run);
        return;
    }

    // The next block is still in thousandths while CurX/CurY are whole units, which is why
    // the shared next-move helper does not serve here.
    s.NextDX = contains(next.block, 'X') ? nextValuePlus(next.block, 'X', -s.CurX, s) : 0.0;
    s.NextDY = contains(next.block, 'Y') ? nextValuePlus(next.block, 'Y', -s.CurY, s) : 0.0;
    writeCentreWord(line, 'I', s.NextDX, run);
    writeCentreWord(line, 'J', s.NextDY, run);
}

// convertWord for a word of the block as it came, from its plan when it has one: a letter it lacks
// costs no search. (The letters stay true for every word but X, Y, I and J, which are inserted only
// after their own step.)
bool convertGivenWord(std::string& line, const BlockLetters& letters, char letter, double origin,
                      double& stored, ConversionRun& run)
{
    return letters.has(letter) && (writePlannedWord(line, letter, run, stored, origin) ||
                                   convertWord(line, letter, origin, stored, run));
}

// U, K and R: divided in every block, a compensation block's too.
void convertLastWords(std::string& line, const BlockLetters& letters, ConversionRun& run)
{
    ConversionState& s = run.state;
    convertGivenWord(line, letters, 'U', 0.0, s.CurU, run);
    convertGivenWord(line, letters, 'K', 0.0, s.CurK, run);
    convertGivenWord(line, letters, 'R', 0.0, s.CurR, run);
}

void convertBlock(std::string& line, ConversionRun& run, const BlockCodes& codes, const BlockLetters& letters)
{
    ConversionState& s = run.state;
    if (letters.leftAlone())
        return;
    const bool arcBlock = letters.has('I');

    // A block whose words are all planned is written in one pass.
    const PlannedStep steps[] = {{'X', 0.0, &s.CurX},     {'Y', 0.0, &s.CurY},     {'Z', 0.0, &s.CurZ},
                                 {'I', s.PrevX, &s.ArcI}, {'J', s.PrevY, &s.ArcJ}, {'U', 0.0, &s.CurU},
                                 {'K', 0.0, &s.CurK},     {'R', 0.0, &s.CurR}};
    if (writePlannedBlock(line, codes, letters, steps, run)) {
        s.PrevX = s.CurX;
        s.PrevY = s.CurY;
        return;
    }

    if (!convertGivenWord(line, letters, 'X', 0.0, s.CurX, run) && !letters.has('X') && arcBlock)
        insertInFrontOfYOrI(line, 'X', pointedWholeText(s.CurX));
    if (!convertGivenWord(line, letters, 'Y', 0.0, s.CurY, run) && !letters.has('Y') && arcBlock)
        insertInFrontOfYOrI(line, 'Y', pointedWholeText(s.CurY));

    if (codes.compensation) {
        const NextMove next = nextMove(line, run);
        for (const char letter : {'X', 'Y'}) {
            if (contains(line, letter))
                continue;
            std::string word(1, letter);
            word += pointedWholeText(letter == 'X' ? s.CurX : s.CurY);
            insertAt(line, FindWordInsertPos(letter, line), word);
        }
        readingNextBlock(next.linesAhead, [&] { compensationBlock(line, next, run); });
        convertGivenWord(line, letters, 'Z', 0.0, s.CurZ, run);
        convertLastWords(line, letters, run);
        // Whatever follows starts where this block ends: an arc after it that leaves out I or J,
        // or after a "%" line, measures its centre from here.
        s.PrevX = s.CurX;
        s.PrevY = s.CurY;
        return;
    }

    convertGivenWord(line, letters, 'Z', 0.0, s.CurZ, run);
    convertGivenWord(line, letters, 'I', s.PrevX, s.ArcI, run);
    convertGivenWord(line, letters, 'J', s.PrevY, s.ArcJ, run);
    convertLastWords(line, letters, run);
    s.PrevX = s.CurX;
    s.PrevY = s.CurY;
}

} // namespace

void ConvertVmToMayak(std::string& line, ConversionRun& run)
{
    convertOutsideComments(line, run, convertBlock);
}

void PlanVmToMayak(std::string_view line, const BlockLetters& letters, BlockPlanner& planner)
{
    planScaledWords(line, letters, "XYZ", kToUnits, &planReplacementFixed, planner);
    planCentreWords(line, letters, kToUnits, &planReplacementFixed, planner);
    planScaledWords(line, letters, "UKR", kToUnits, &planReplacementFixed, planner);
}

} // namespace prelvan

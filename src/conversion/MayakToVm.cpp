#include "conversion/MayakToVm.h"

#include "conversion/BlockSteps.h"
#include "conversion/MotionHelpers.h"
#include "conversion/NcWord.h"
#include "conversion/WordPlanning.h"

namespace prelvan {

namespace {

// Whole units to thousandths, truncated, less a stored origin.
constexpr Scaling kToThousandths{3, true, -1};

// The block's word for `letter` in thousandths, truncated, less `origin` (0 for a plain scaling,
// the arc's start point for a centre), written back; false when the word has no number, which
// leaves it as it stands.
// (Out of line: the path of a planned word, which comes first, stays small.)
[[gnu::noinline]] bool convertWord(std::string& line, char letter, double origin, double& stored,
                                   ConversionRun& run)
{
    CountedValue difference;
    if (!readScaledWord(line, letter, kToThousandths, origin, run, difference))
        return false;
    stored = difference.value;
    replaceValue(line, difference, run);
    return true;
}

// The next arc's centre relative to the current point, in thousandths, exact.
double centreFromCurrent(std::string_view text, double current)
{
    return readScaled(text, Scaling{3, false, -1}, current).value;
}

// A coordinate or radius of the next arc in thousandths, exact.
double inThousandths(std::string_view text, double)
{
    return readScaled(text, Scaling{3, false, 0}, 0.0).value;
}

// Words this conversion composes in a compensation block are written whole.
std::string composedText(double value, ConversionRun&)
{
    return formatGeneral(value);
}

void writeCentreWord(std::string& line, char letter, double value, ConversionRun& run)
{
    writeOrAddWord(line, letter, value, false, &composedText, run);
}

// Steps of a compensation block from the next block on; every number they read is the next
// block's.
void compensationBlock(std::string& line, const NextMove& next, ConversionRun& run)
{
    ConversionState& s = run.state;
    if (next.arc() && readNextArcCentre(next, s.CurX, s.CurY, &centreFromCurrent, &inThousandths, s)) {
        // The tangent at the arc's start is perpendicular to its radius: the centre's Y
        // offset gives this block's I and its X offset this block's J.
        s.ArcJ = signedBy(s.ArcJ, s.ArcSignA);
        writeCentreWord(line, 'I', s.ArcJ, run);
        s.ArcI = signedBy(s.ArcI, s.ArcSignB);
        writeCentreWord(line, 'J', s.ArcI, run);
        return;
    }

    ReadNextMoveDelta(next.block, run);
    writeCentreWord(line, 'I', s.NextDX, run);
    writeCentreWord(line, 'J', s.NextDY, run);
}

// convertWord for a word of the block as it came, from its plan when it has one: a letter it lacks
// costs no search. (The letters stay true for every word but X, Y, I and J, which are inserted only
// after their own step, and U, which is asked for nowhere.)
bool convertGivenWord(std::string& line, const BlockLetters& letters, char letter, double origin,
                      double& stored, ConversionRun& run)
{
    return letters.has(letter) && (writePlannedWord(line, letter, run, stored, origin) ||
                                   convertWord(line, letter, origin, stored, run));
}

// Z, A (which becomes U), K and R: scaled in every block, a compensation block's too.
void convertFurtherWords(std::string& line, const BlockLetters& letters, ConversionRun& run)
{
    ConversionState& s = run.state;
    convertGivenWord(line, letters, 'Z', 0.0, s.CurZ, run);
    if (convertGivenWord(line, letters, 'A', 0.0, s.CurA, run))
        renameRotaryWord(line);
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
    const PlannedStep steps[] = {{'X', 0.0, &s.CurX},     {'Y', 0.0, &s.CurY}, {'I', s.PrevX, &s.ArcI},
                                 {'J', s.PrevY, &s.ArcJ}, {'Z', 0.0, &s.CurZ}, {'A', 0.0, &s.CurA, 'U'},
                                 {'K', 0.0, &s.CurK},     {'R', 0.0, &s.CurR}};
    if (writePlannedBlock(line, codes, letters, steps, run)) {
        s.PrevX = s.CurX;
        s.PrevY = s.CurY;
        return;
    }

    if (!convertGivenWord(line, letters, 'X', 0.0, s.CurX, run) && !letters.has('X') && arcBlock)
        insertInFrontOfYOrI(line, 'X', cutComposedText(formatGeneral(s.PrevX), run));
    if (!convertGivenWord(line, letters, 'Y', 0.0, s.CurY, run) && !letters.has('Y') && arcBlock)
        insertInFrontOfYOrI(line, 'Y', cutComposedText(formatGeneral(s.PrevY), run));

    if (codes.compensation) {
        const NextMove next = nextMove(line, run);
        for (const char letter : {'X', 'Y'}) {
            if (contains(line, letter))
                continue;
            std::string word(1, letter);
            word += formatGeneral(letter == 'X' ? s.CurX : s.CurY);
            insertAt(line, FindWordInsertPos(letter, line), word);
        }
        readingNextBlock(next.linesAhead, [&] { compensationBlock(line, next, run); });
        convertFurtherWords(line, letters, run);
        // Whatever follows starts where this block ends: an arc after it that leaves out I or J,
        // or after a "%" line, measures its centre from here.
        s.PrevX = s.CurX;
        s.PrevY = s.CurY;
        return;
    }

    convertGivenWord(line, letters, 'I', s.PrevX, s.ArcI, run);
    convertGivenWord(line, letters, 'J', s.PrevY, s.ArcJ, run);
    convertFurtherWords(line, letters, run);
    s.PrevX = s.CurX;
    s.PrevY = s.CurY;
}

} // namespace

void ConvertMayakToVm(std::string& line, ConversionRun& run)
{
    convertOutsideComments(line, run, convertBlock);
}

void PlanMayakToVm(std::string_view line, const BlockLetters& letters, BlockPlanner& planner)
{
    planScaledWords(line, letters, "XYZ", kToThousandths, &planReplacement, planner);
    planCentreWords(line, letters, kToThousandths, &planReplacement, planner);
    planScaledWords(line, letters, "AKR", kToThousandths, &planReplacement, planner);
}

} // namespace prelvan

#include "conversion/PcToVm.h"

#include "conversion/BlockSteps.h"
#include "conversion/MotionHelpers.h"
#include "conversion/NcWord.h"
#include "conversion/WordPlanning.h"

#include <cmath>

namespace prelvan {

namespace {

// Whole units to thousandths, truncated.
constexpr Scaling kToThousandths{3, true, 0};

// A truncated value that came out as -0 (from -0.4, say) is kept and written as plain 0.
double truncatedTowardZero(double value)
{
    return std::trunc(value) + 0.0;
}

// The block's word for `letter`, scaled and truncated, written back; returns false when the
// word has no number, which leaves it as it stands.
// (Out of line: the path of a planned word, which comes first, stays small.)
[[gnu::noinline]] bool scaleWord(std::string& line, char letter, double& stored, ConversionRun& run)
{
    CountedValue scaled;
    if (!readScaledWord(line, letter, kToThousandths, 0.0, run, scaled))
        return false;
    stored = scaled.value;
    replaceValue(line, scaled, run);
    return true;
}

// A coordinate that a compensation block lacks is the current point: the block goes nowhere along
// it, and its I and J then point from there along the next move.
void addCompensationCoordinate(std::string& line, char letter, double previous, double& current)
{
    if (contains(line, letter))
        return;
    current = previous;
    std::string word(1, letter);
    word += formatGeneral(current);
    insertAt(line, FindWordInsertPos(letter, line), word);
}

// Writes an I or J word of a compensation block: into the word when there is one, otherwise
// where the word routines place a new word of that letter, written whole.
void writeCentreWord(std::string& line, char letter, double value, ConversionRun& run)
{
    if (contains(line, letter)) {
        readWord(line, letter, run);
        replaceValue(line, value, run);
        return;
    }
    std::string word(1, letter);
    word += formatGeneral(value);
    insertAt(line, FindWordInsertPos(letter, line), word);
}

// Steps of a compensation block from the next block on; every number they read is the next
// block's.
void compensationBlock(std::string& line, const NextMove& next, ConversionRun& run)
{
    ConversionState& s = run.state;
    addCompensationCoordinate(line, 'X', s.PrevX, s.CurX);
    addCompensationCoordinate(line, 'Y', s.PrevY, s.CurY);

    // The arc is read in whole units, from the current point in them.
    const std::optional<NextArcCentre> arc =
        next.arc()
            ? readNextArcCentre(next, s.CurX / 1000, s.CurY / 1000, &readNextNumber, &readNextNumber, s)
            : std::nullopt;
    if (arc) {
        // The tangent at the arc's start is perpendicular to its radius: the centre's Y offset
        // gives this block's I and its X offset this block's J, each scaled from its text.
        s.ArcJ = signedBy(readScaled(arc->jText, kToThousandths, 0.0).value, s.ArcSignA);
        writeCentreWord(line, 'I', s.ArcJ, run);
        s.ArcI = signedBy(readScaled(arc->iText, kToThousandths, 0.0).value, s.ArcSignB);
        writeCentreWord(line, 'J', s.ArcI, run);
        return;
    }

    ReadNextMoveDelta(next.block, run);
    s.NextDX = truncatedTowardZero(s.NextDX);
    writeCentreWord(line, 'I', s.NextDX, run);
    s.NextDY = truncatedTowardZero(s.NextDY);
    writeCentreWord(line, 'J', s.NextDY, run);
}

// scaleWord for a word of the block as it came, from its plan when it has one: a letter it lacks
// costs no search. (The letters stay true for every word but X, Y, I and J, which are inserted only
// after their own step, and U, which is asked for nowhere.)
bool scaleGivenWord(std::string& line, const BlockLetters& letters, char letter, double& stored,
                    ConversionRun& run)
{
    return letters.has(letter) &&
           (writePlannedWord(line, letter, run, stored) || scaleWord(line, letter, stored, run));
}

// Z, A (which becomes U), K and R: scaled in every block, a compensation block's too.
void scaleFurtherWords(std::string& line, const BlockLetters& letters, ConversionRun& run)
{
    ConversionState& s = run.state;
    scaleGivenWord(line, letters, 'Z', s.CurZ, run);
    if (scaleGivenWord(line, letters, 'A', s.CurA, run))
        renameRotaryWord(line);
    scaleGivenWord(line, letters, 'K', s.CurK, run);
    scaleGivenWord(line, letters, 'R', s.CurR, run);
}

void convertBlock(std::string& line, ConversionRun& run, const BlockCodes& codes, const BlockLetters& letters)
{
    ConversionState& s = run.state;
    if (letters.leftAlone())
        return;
    const bool arcBlock = letters.has('I');

    // A block whose words are all planned is written in one pass.
    const PlannedStep steps[] = {{'X', 0.0, &s.CurX}, {'Y', 0.0, &s.CurY}, {'I', 0.0, &s.ArcI},
                                 {'J', 0.0, &s.ArcJ}, {'Z', 0.0, &s.CurZ}, {'A', 0.0, &s.CurA, 'U'},
                                 {'K', 0.0, &s.CurK}, {'R', 0.0, &s.CurR}};
    if (writePlannedBlock(line, codes, letters, steps, run)) {
        s.PrevX = s.CurX;
        s.PrevY = s.CurY;
        return;
    }

    if (!scaleGivenWord(line, letters, 'X', s.CurX, run) && !letters.has('X') && arcBlock)
        insertInFrontOfYOrI(line, 'X', cutComposedText(formatGeneral(s.PrevX), run));
    if (!scaleGivenWord(line, letters, 'Y', s.CurY, run) && !letters.has('Y') && arcBlock)
        insertInFrontOfYOrI(line, 'Y', cutComposedText(formatGeneral(s.PrevY), run));

    if (codes.compensation) {
        const NextMove next = nextMove(line, run);
        readingNextBlock(next.linesAhead, [&] { compensationBlock(line, next, run); });
        scaleFurtherWords(line, letters, run);
        // Whatever follows starts where this block ends: an arc after it that leaves out I or J,
        // or after a "%" line, measures its centre from here.
        s.PrevX = s.CurX;
        s.PrevY = s.CurY;
        return;
    }

    scaleGivenWord(line, letters, 'I', s.ArcI, run);
    scaleGivenWord(line, letters, 'J', s.ArcJ, run);
    scaleFurtherWords(line, letters, run);
    s.PrevX = s.CurX;
    s.PrevY = s.CurY;
}

} // namespace

void ConvertPcToVm(std::string& line, ConversionRun& run)
{
    convertOutsideComments(line, run, convertBlock);
}

void PlanPcToVm(std::string_view line, const BlockLetters& letters, BlockPlanner& planner)
{
    planScaledWords(line, letters, "XYZIJAKR", kToThousandths, &planReplacement, planner);
}

} // namespace prelvan

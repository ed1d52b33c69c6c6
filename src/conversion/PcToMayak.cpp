#include "conversion/PcToMayak.h"

#include "conversion/BlockSteps.h"
#include "conversion/MotionHelpers.h"
#include "conversion/NcWord.h"
#include "conversion/WordPlanning.h"

namespace prelvan {

namespace {

// The number text of a word this conversion composes: unrounded, pointed, cut to ten characters.
std::string composedText(double value, ConversionRun& run)
{
    return cutComposedText(pointedWholeText(value), run);
}

void insertComposedWord(std::string& line, char letter, double value, ConversionRun& run)
{
    std::string word(1, letter);
    word += composedText(value, run);
    insertAt(line, FindWordInsertPos(letter, line), word);
}

// Writes an I or J word of a compensation block; a word appended at the end carries the
// unrounded pointed text, as every word this conversion composes.
void writeCompensationWord(std::string& line, char letter, double value, ConversionRun& run)
{
    writeOrAddWord(line, letter, value, true, &composedText, run);
}

// A word of a compensation block that points along a straight move: as writeCompensationWord, but a
// word appended at the end carries the increment rounded to the three decimals the block would
// otherwise have received (the value keeps the rounding).
void writeStraightWord(std::string& line, char letter, double& value, ConversionRun& run)
{
    readWord(line, letter, run);
    if (contains(line, letter) || contains(line, 'F') || contains(line, 'M')) {
        writeCompensationWord(line, letter, value, run);
        return;
    }
    std::optional<NumberCut> cut;
    value = readValueText(fixedValueText(value, &cut));
    reportCut(cut, run);
    line += letter;
    line += cutToTen(pointedWholeText(value));
}

// Steps of a compensation block from the next move on; every number they read is the next
// move's.
void compensationBlock(std::string& line, const NextMove& next, ConversionRun& run)
{
    ConversionState& s = run.state;
    if (next.arc() && readNextArcCentre(next, s.CurX, s.CurY, &readNextNumber, &readNextNumber, s)) {
        // The tangent at the arc's start is perpendicular to its radius, so the centre's Y offset
        // goes into this block's I and its X offset into this block's J: a direction, as VM's.
        s.ArcJ = signedBy(s.ArcJ, s.ArcSignA);
        writeCompensationWord(line, 'I', s.ArcJ, run);
        s.ArcI = signedBy(s.ArcI, s.ArcSignB);
        writeCompensationWord(line, 'J', s.ArcI, run);
        return;
    }

    ReadNextMoveDelta(next.block, run);
    writeStraightWord(line, 'I', s.NextDX, run);
    writeStraightWord(line, 'J', s.NextDY, run);
}

void convertBlock(std::string& line, ConversionRun& run, const BlockCodes& codes, const BlockLetters& letters)
{
    ConversionState& s = run.state;
    if (letters.leftAlone())
        return;
    const bool arcBlock = letters.has('I');
    // The words of the block as it came (X and Y are inserted only after their own step, I and J
    // only in a compensation block): a letter it lacks costs no search.
    const auto readGivenValue = [&](char letter, double& value) {
        return letters.has(letter) &&
               (readPlannedWord(line, letter, run, value) || readPresentValue(line, letter, run, value));
    };

    if (!readGivenValue('X', s.CurX) && !letters.has('X') && arcBlock)
        insertComposedWord(line, 'X', s.CurX, run);
    if (!readGivenValue('Y', s.CurY) && !letters.has('Y') && arcBlock)
        insertComposedWord(line, 'Y', s.CurY, run);

    if (codes.compensation) {
        const NextMove next = nextMove(line, run);
        if (!contains(line, 'X'))
            insertComposedWord(line, 'X', s.CurX, run);
        if (!contains(line, 'Y'))
            insertComposedWord(line, 'Y', s.CurY, run);
        readingNextBlock(next.linesAhead, [&] { compensationBlock(line, next, run); });
        // Whatever follows starts where this block ends: an arc after it that leaves out I or J,
        // or after a "%" line, measures its centre from here.
        s.PrevX = s.CurX;
        s.PrevY = s.CurY;
        return;
    }

    // A centre is the sum of the doubles, its fixed text written from the decimal next to it.
    if (double offset = 0.0; readGivenValue('I', offset)) {
        s.ArcI = checkedResult(s.PrevX + offset, wordText(run));
        replaceValueFixed(line, s.ArcI, run);
    }
    if (double offset = 0.0; readGivenValue('J', offset)) {
        s.ArcJ = checkedResult(s.PrevY + offset, wordText(run));
        replaceValueFixed(line, s.ArcJ, run);
    }
    s.PrevX = s.CurX;
    s.PrevY = s.CurY;
}

} // namespace

void ConvertPcToMayak(std::string& line, ConversionRun& run)
{
    convertOutsideComments(line, run, convertBlock);
}

void PlanPcToMayak(std::string_view line, const BlockLetters& letters, BlockPlanner& planner)
{
    planReadWords(line, letters, "XYIJ", planner);
}

} // namespace prelvan

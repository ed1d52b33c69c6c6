#include "conversion/PcToMayak.h"

#include "conversion/BlockSteps.h"
#include "conversion/MotionHelpers.h"
#include "conversion/NcWord.h"

namespace prelvan {

namespace {

double valueOfWord(const ConversionRun& run)
{
    return readValueText(wordText(run));
}

void insertComposedWord(std::string& line, char letter, double value)
{
    std::string word(1, letter);
    word += pointedGeneralText(value);
    insertAt(line, FindWordInsertPos(letter, line), word);
}

// Writes an I or J word of a compensation block; a word appended at the end carries the
// unrounded pointed text, as every word this conversion composes.
void writeCompensationWord(std::string& line, char letter, double value, ConversionRun& run)
{
    writeOrAddWord(line, letter, value, true, pointedGeneralText(value), run);
}

} // namespace

void ConvertPcToMayak(std::string& line, ConversionRun& run)
{
    ConversionState& s = run.state;
    if (contains(line, '%') || contains(line, '$'))
        return;
    const bool arcBlock = contains(line, 'I');

    if (contains(line, 'X')) {
        if (readWord(line, 'X', run))
            s.CurX = valueOfWord(run);
    } else if (arcBlock) {
        insertComposedWord(line, 'X', s.CurX);
    }
    if (contains(line, 'Y')) {
        if (readWord(line, 'Y', run))
            s.CurY = valueOfWord(run);
    } else if (arcBlock) {
        insertComposedWord(line, 'Y', s.CurY);
    }

    if (contains(line, "G42") || contains(line, "G41")) {
        const std::string next = nextBlock(run);
        if (!contains(line, 'X'))
            insertComposedWord(line, 'X', s.CurX);
        if (!contains(line, 'Y'))
            insertComposedWord(line, 'Y', s.CurY);

        if (contains(next, 'I') && contains(next, 'J')) {
            const std::string iText = ExtractWordValue(next, 'I', s);
            s.ArcI = readValueText(iText);
            const std::string jText = ExtractWordValue(next, 'J', s);
            s.ArcJ = readValueText(jText);
            ResolveArcSigns(next, s);
            // The tangent at the arc's start is perpendicular to its radius, so the next arc's J
            // goes into this block's I and its I into this block's J.
            s.ArcJ = signedBy(checkedResult(s.ArcJ + s.CurY, jText), s.ArcSignA);
            writeCompensationWord(line, 'I', s.ArcJ, run);
            s.ArcI = signedBy(checkedResult(s.ArcI + s.CurX, iText), s.ArcSignB);
            writeCompensationWord(line, 'J', s.ArcI, run);
            s.PrevX = s.CurX;
            s.PrevY = s.CurY;
            return;
        }

        ReadNextMoveDelta(next, run);
        // A straight move needs no I of its own: an existing I word is updated, none is added.
        readWord(line, 'I', run);
        if (contains(line, 'I'))
            ReplaceWordValueFixed(line, s.NextDX, s);
        readWord(line, 'J', run);
        if (contains(line, 'J') || contains(line, 'F') || contains(line, 'M')) {
            writeCompensationWord(line, 'J', s.NextDY, run);
        } else {
            // Appended words carry the unrounded general text, so the increment is rounded to
            // the three decimals the block would otherwise have received.
            const auto rounded = cutToTen(formatFixed3(s.NextDY));
            s.NextDY = readValueText(rounded);
            line += 'J';
            line += pointedGeneralText(s.NextDY);
        }
        // A compensation block followed by a straight move is not the start of anything the next
        // block measures from, so PrevX/PrevY stay.
        return;
    }

    if (contains(line, 'I') && readWord(line, 'I', run)) {
        s.ArcI = checkedResult(s.PrevX + valueOfWord(run), wordText(run));
        ReplaceWordValueFixed(line, s.ArcI, s);
    }
    if (contains(line, 'J') && readWord(line, 'J', run)) {
        s.ArcJ = checkedResult(s.PrevY + valueOfWord(run), wordText(run));
        ReplaceWordValueFixed(line, s.ArcJ, s);
    }
    s.PrevX = s.CurX;
    s.PrevY = s.CurY;
}

} // namespace prelvan

/*
 * Reads, rewrites and inserts the letter-and-number words of one block, and works out the arc
 * centre of a following move. The steps that read words pass their results through the shared run
 * or conversion state, so a later read can replace what an earlier one left there. Digits lost to
 * the ten-character cut are reported through the run's warnings when it has them.
 */
#include "conversion/BlockSteps.h"

#include "conversion/MotionHelpers.h"
#include "conversion/NcWord.h"
#include "conversion/NumberChars.h"
#include "conversion/NumberReading.h"
#include "conversion/NumberWriting.h"
#include "conversion/RunWarnings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace prelvan {

// A ValueCode of 1 after the read means failure, and value then stays untouched. On success
// run.word keeps the word read, which wordText hands out until another read replaces it.
bool readScaledWordText(std::string_view line, std::size_t at, const Scaling& scaling, double origin,
                        ConversionRun& run, CountedValue& value)
{
    readWordValueAt(line, at, run.state, run.ValueText, run.word);
    if (run.state.ValueCode == 1)
        return false;
    value = readScaled(run.word, scaling, origin);
    return true;
}

std::string_view wordText(const ConversionRun& run)
{
    return run.word.text;
}

// A sign other than 1 or -1 leaves the value alone: 5 with -1 gives -5, but -5 with 0 stays -5.
// Zero is never negated.
double signedBy(double value, double sign)
{
    if ((sign == -1.0 && value > 0) || (sign == 1.0 && value < 0))
        return -value;
    return value;
}

void insertInFrontOfYOrI(std::string& line, char letter, std::string_view number)
{
    std::size_t at = letter == 'X' ? line.find('Y') : std::string::npos;
    if (at == std::string::npos)
        at = line.find('I');
    std::string word(1, letter);
    word += number;
    // insertAt counts from 1, hence the added one; size + 1 appends. For X with "10" in "G1Y5", Y
    // is at offset 2, so position 3 gives "G1X10Y5".
    insertAt(line, at == std::string::npos ? int64_t(line.size()) + 1 : int64_t(at) + 1, word);
}

void reportCut(const std::optional<NumberCut>& cut, ConversionRun& run)
{
    if (cut && run.warnings)
        run.warnings->numberCut(run.lineNumber, cut->full, cut->written);
}

std::string cutComposedText(std::string text, ConversionRun& run)
{
    if (text.size() <= 10)
        return text;
    std::string written = cutToTen(text);
    // Text over ten characters is cut in any case; the warning is for cuts that cost digits.
    if (cutTakesDigits(text) && run.warnings)
        run.warnings->numberCut(run.lineNumber, text, written);
    return written;
}

// Uses run.warnings without a test, so it must be set before the call.
void sayDistanceMode(const BlockCodes& codes, ConversionRun& run)
{
    if (codes.incremental)
        run.warnings->incrementalBlock(run.lineNumber, codes.endsIncremental);
    else
        run.warnings->absoluteBlock(run.lineNumber);
}

void writeOrAddWord(std::string& line, char letter, double value, bool fixed, ComposedText appendedText,
                    ConversionRun& run)
{
    readWord(line, letter, run);
    if (!contains(line, letter)) {
        if (!contains(line, 'F') && !contains(line, 'M')) {
            line += letter;
            line += appendedText(value, run);
            return;
        }
        // F is preferred over M as the place. The new letter then gets its number from the same
        // replacement as a letter that was already there; fixed matters just on this path, not for
        // a word appended above.
        insertLetterBefore(line, letter, contains(line, 'F') ? 'F' : 'M', run.state);
    }
    if (fixed)
        replaceValueFixed(line, value, run);
    else
        replaceValue(line, value, run);
}

void renameRotaryWord(std::string& line)
{
    const std::size_t at = line.find('A');
    if (at != std::string::npos)
        line[at] = 'U';
}

// The unused second parameter gives it the shape of a ReadNextNumber, whose callers also pass the
// current coordinate.
double readNextNumber(std::string_view text, double)
{
    return readValueText(text);
}

std::optional<NextArcCentre> readNextArcCentre(const NextMove& move, double sx, double sy,
                                               ReadNextNumber centre, ReadNextNumber coordinate,
                                               ConversionState& s)
{
    const std::string_view block = move.block;
    NextArcCentre texts;
    if (contains(block, 'R')) {
        const auto read = [&](char letter, double current) {
            return contains(block, letter) ? coordinate(ExtractWordValue(block, letter, s), current)
                                           : current;
        };
        const double ex = read('X', sx);
        const double ey = read('Y', sy);
        const std::string rText = ExtractWordValue(block, 'R', s);
        const std::optional<ArcCentre> arc =
            centreOfRadius(sx, sy, ex, ey, coordinate(rText, 0.0), move.motionCode);
        if (!arc)
            return std::nullopt;
        s.ArcI = checkedResult(arc->i, rText);
        s.ArcJ = checkedResult(arc->j, rText);
        texts.iText = shortestText(s.ArcI);
        texts.jText = shortestText(s.ArcJ);
    } else {
        const auto read = [&](char letter, double current, std::string& text) {
            text = contains(block, letter) ? ExtractWordValue(block, letter, s) : std::string(1, '0');
            return contains(block, letter) ? centre(text, current) : 0.0;
        };
        s.ArcI = read('I', sx, texts.iText);
        s.ArcJ = read('J', sy, texts.jText);
    }
    // Has to follow both branches, which set ArcI and ArcJ; the texts were filled earlier and keep
    // the values from before this call.
    ResolveArcSigns(move.motionCode, s);
    return texts;
}

} // namespace prelvan

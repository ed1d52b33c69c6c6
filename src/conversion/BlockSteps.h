#pragma once

#include "conversion/BlockLetters.h"
#include "conversion/Comments.h"
#include "conversion/Conversion.h"
#include "conversion/ConversionError.h"
#include "conversion/MotionHelpers.h"
#include "conversion/NcWord.h"

#include <optional>
#include <string>
#include <string_view>

namespace prelvan {

// Steps that the conversions share. Each reads a word into run.ValueText (and so leaves
// ValuePos/ValueCode on it) just before it writes, as the word routines require.

// Reads the block's word for `letter` into run.ValueText; true when a number follows the letter.
// (This and the word steps below are a call on every word, so they live here, inline.)
inline bool readWord(std::string_view line, char letter, ConversionRun& run)
{
    readWordValue(line, letter, run.state, run.ValueText, run.word);
    return run.state.ValueCode != 1;
}

// Reads the number of the block's word for `letter` into `value`: false when the line lacks the
// letter (nothing is read then) or no number follows it. The common word is read straight from the
// line, without its value text (run.word then holds its number text in the line, without its
// short decimal: the line is not to change before an error names it).
inline bool readPresentValue(std::string_view line, char letter, ConversionRun& run, double& value)
{
    const std::size_t at = findByte(line, letter);
    if (at == std::string_view::npos)
        return false;
    if (PlainDigits plain; readPlainWordAt(line, at, run.state, plain)) {
        value = readValueText(plain);
        run.word = ValueRead{line.substr(at + 1, plain.stop), std::nullopt};
        return true;
    }
    readWordValueAt(line, at, run.state, run.ValueText, run.word);
    if (run.state.ValueCode == 1)
        return false;
    value = readValueText(run.word);
    return true;
}

// readScaledWord for any other word than the common one: its text read, and counted by the reader.
// (Out of line, so that the common word's count goes straight into the caller's value.)
bool readScaledWordText(std::string_view line, std::size_t at, const Scaling& scaling, double origin,
                        ConversionRun& run, CountedValue& value);

// Reads the block's word for `letter` and counts it into `value` as `scaling` says: false when the
// line lacks the letter or no number follows it. The common word is counted straight from the line,
// without its text (run.word is left empty then: nothing that follows the count reads the text).
inline bool readScaledWord(std::string_view line, char letter, const Scaling& scaling, double origin,
                           ConversionRun& run, CountedValue& value)
{
    const std::size_t at = findByte(line, letter);
    if (at == std::string_view::npos)
        return false;
    if (PlainDigits plain; readPlainWordAt(line, at, run.state, plain))
        if (readScaled(plain, scaling, origin, value)) {
            run.word = ValueRead{};
            return true;
        }
    return readScaledWordText(line, at, scaling, origin, run, value);
}

// The G codes of a block that decide what a conversion does with it, matched as text anywhere in
// the line (the line a conversion reads: its comments masked), so "G410" counts as G41.
struct BlockCodes {
    bool compensation = false;    // "G41" or "G42": the block switches cutter compensation on
    bool absolute = false;        // "G90"
    bool incremental = false;     // "G91"
    bool endsIncremental = false; // the last of G90 and G91 in the line is G91
};
// (Inline: the frame reads them for every block, in one pass over its G letters.)
inline BlockCodes readBlockCodes(std::string_view line)
{
    BlockCodes codes;
    for (std::size_t at = findByte(line, 'G'); at != std::string_view::npos && at + 2 < line.size();
         at = findByte(line, 'G', at + 1)) {
        const char tens = line[at + 1];
        const char units = line[at + 2];
        if (tens == '4' && (units == '1' || units == '2')) {
            codes.compensation = true;
        } else if (tens == '9' && (units == '0' || units == '1')) {
            codes.endsIncremental = units == '1';
            (codes.endsIncremental ? codes.incremental : codes.absolute) = true;
        }
    }
    return codes;
}

// run.ValueText without its trailing blanks: the text an error names and the text to read.
std::string_view wordText(const ConversionRun& run);

// The value of a compensation block's I or J word: the sign of the tangent at the next arc's start.
// -1 makes a positive value negative, +1 a negative one positive; any other sign leaves it.
double signedBy(double value, double sign);

// The word routines' place of insertion for a coordinate that an arc block lacks: in front of the
// first Y (X only), else in front of the first I, else at the end of the line.
void insertInFrontOfYOrI(std::string& line, char letter, std::string_view number);

// Reports a number that lost digits to the ten-character cut to the run's warnings, if any.
void reportCut(const std::optional<NumberCut>& cut, ConversionRun& run);

// ReplaceWordValue / ReplaceWordValueFixed at the place of the last read, reporting their cuts;
// the value is a double or a CountedValue.
template <typename Value> void replaceValue(std::string& line, const Value& value, ConversionRun& run)
{
    if (const auto cut = ReplaceWordValue(line, value, run.state))
        reportCut(cut, run);
}
template <typename Value> void replaceValueFixed(std::string& line, const Value& value, ConversionRun& run)
{
    if (const auto cut = ReplaceWordValueFixed(line, value, run.state))
        reportCut(cut, run);
}

// The number text of a composed word whose step cuts it to ten characters; a cut that takes
// digits is reported like those of the Replace routines.
std::string cutComposedText(std::string text, ConversionRun& run);

// Says to the run's warnings what a block's G90 and G91 do to a conversion, which reads every X and
// Y as an absolute coordinate: a block with G91, and a block with G90 after a G91.
void sayDistanceMode(const BlockCodes& codes, ConversionRun& run);
inline void warnDistanceMode(const BlockCodes& codes, ConversionRun& run)
{
    if ((codes.absolute || codes.incremental) && run.warnings)
        sayDistanceMode(codes, run);
}

// The frame of every conversion: `steps(line, run, codes, letters)` rewrite the block with its
// comments hidden from them, after the block's distance words have been said; `letters` are those of
// the block as the steps receive it.
template <typename Steps> void convertOutsideComments(std::string& line, ConversionRun& run, Steps&& steps)
{
    const BlockLetters letters = run.letters ? *run.letters : BlockLetters(line);
    if (!letters.has('(')) {
        const BlockCodes codes = letters.has('G') ? readBlockCodes(line) : BlockCodes{};
        warnDistanceMode(codes, run);
        steps(line, run, codes, letters);
        return;
    }
    const HiddenComments hidden(line);
    const BlockLetters outsideComments(line);
    const BlockCodes codes = readBlockCodes(line);
    warnDistanceMode(codes, run);
    steps(line, run, codes, outsideComments);
    hidden.restore(line);
}

// Runs `read`, which reads numbers of the next block only, `linesAhead` lines after the block
// converted; a number it cannot read is reported as standing there.
template <typename Read> void readingNextBlock(int64_t linesAhead, Read&& read)
{
    try {
        read();
    } catch (ConversionError& error) {
        error.setInNextBlock(linesAhead);
        throw;
    }
}

// Writes an I or J word of a compensation block: into the word when the line has one (a bare
// letter gets the number right after it), else as a new word in front of the first F, else the
// first M; with none of those the composed word (letter and appendedText(value)) goes to the end.
// `fixed` chooses ReplaceWordValueFixed over ReplaceWordValue.
using ComposedText = std::string (*)(double value, ConversionRun& run);
void writeOrAddWord(std::string& line, char letter, double value, bool fixed, ComposedText appendedText,
                    ConversionRun& run);

// The centre of the next move's arc relative to the current point (sx, sy), as a lead-in reads
// it, into ArcI and ArcJ, and the arc's signs resolved: the block's I and J as `centre` reads them
// (a letter the block lacks counts 0), or, when it has an R word, which a machine takes first, the
// centre that R gives (centreOfRadius) from the current point to the block's X and Y as
// `coordinate` reads them (a letter it lacks: the current coordinate), R read the same way.
// Nothing, and nothing set, for an R arc that ends where it starts: the lead-in then takes the
// straight case. The texts are the centre's for the exact steps that follow: the words' own, "0"
// for a missing one, the shortest text of a centre that R gave.
using ReadNextNumber = double (*)(std::string_view text, double current);
struct NextArcCentre {
    std::string iText;
    std::string jText;
};
std::optional<NextArcCentre> readNextArcCentre(const NextMove& move, double sx, double sy,
                                               ReadNextNumber centre, ReadNextNumber coordinate,
                                               ConversionState& s);
// The plain reading of a number of the next block, for either role.
double readNextNumber(std::string_view text, double current);

// The VM dialect calls the rotary word U: the first A of the line becomes U.
void renameRotaryWord(std::string& line);

} // namespace prelvan

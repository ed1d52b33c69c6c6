#pragma once

#include "conversion/Conversion.h"

#include <optional>
#include <string>
#include <string_view>

namespace prelvan {

// Steps that the conversions share. Each reads a word into run.ValueText (and so leaves
// ValuePos/ValueCode on it) just before it writes, as the word routines require.

// Reads the block's word for `letter` into run.ValueText; true when a number follows the letter.
bool readWord(std::string_view line, char letter, ConversionRun& run);

// run.ValueText without its trailing blanks: the text an error names and the text to read.
std::string_view wordText(const ConversionRun& run);

// The value of a compensation block's I or J word: the sign of the tangent at the next arc's start.
// -1 makes a positive value negative, +1 a negative one positive; any other sign leaves it.
double signedBy(double value, double sign);

// The word routines' place of insertion for a coordinate that an arc block lacks: in front of the
// first Y (X only), else in front of the first I, else at the end of the line.
void insertInFrontOfYOrI(std::string& line, char letter, std::string_view number);

// Writes an I or J word of a compensation block: into the word when the line has one (a bare
// letter gets the number right after it), else as a new word in front of the first F, else the
// first M; with none of those the composed word (letter and `appended` text) goes to the end.
// `fixed` chooses ReplaceWordValueFixed over ReplaceWordValue.
void writeOrAddWord(std::string& line, char letter, double value, bool fixed, std::string_view appended,
                    ConversionRun& run);

// The VM dialect calls the rotary word U: the first A of the line becomes U.
void renameRotaryWord(std::string& line);

} // namespace prelvan

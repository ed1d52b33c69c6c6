#pragma once

#include "common/ByteSearch.h"
#include "conversion/ConversionState.h"
#include "conversion/NumberReading.h"
#include "conversion/NumberWriting.h"
#include "conversion/WordPlan.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prelvan {

// The NC word toolkit. The numbers in the words are read and written by NumberReading.h and NumberWriting.h.
// A block is one line of code page 1251 bytes; positions are 1-based and length + 1 means "after the last
// character". A word is found by the FIRST occurrence of its letter anywhere in the line (matched exactly, no
// case folding); nothing checks that the character really starts a word. A read leaves the place of the
// number in state.ValuePos and state.ValueCode, and the Replace routines write at exactly that place, so a
// conversion reads one word and writes it back before it reads another. The conversions give these routines
// their blocks with the comments masked (Comments.h), so that no search finds a comment's characters.

// The value text after `letter`, always exactly ten characters (padded with spaces; ten spaces
// when there is no value). ValuePos := position just after the letter (1 when it is absent, so
// the start of the line is scanned: callers test for the letter first). ValueCode := 1 when no
// number follows, otherwise n where the number and the blanks in front of it take n - 1
// characters; 11 when all ten characters after the letter belong to it.
//   "G1X10.5Y3", 'X'  ->  "10.5      ", ValuePos 4, ValueCode 5
// When the ten characters do not end the number (the scan takes them all, or fails just past them:
// after an exponent mark, a sign or blanks), it is read on to its end so that a Replace removes
// all of it: ValueCode - 1 is then its full length and the returned text is the whole number,
// unpadded and possibly longer than ten characters.
//   "X12345678E-3", 'X'  ->  "12345678E-3", ValuePos 2, ValueCode 12
std::string ExtractWordValue(std::string_view line, char letter, ConversionState& state);

// ExtractWordValue writing the value text into `text` (its room reused from word to word); the At
// form for a letter the line holds, its first occurrence already found at 0-based `at`. The scan that
// finds the number's extent also reads it: `word` receives the value text without its trailing blanks,
// with the short decimal it reads as when it has one (what valueRead gives for the text); it refers to
// `text`.
void readWordValue(std::string_view line, char letter, ConversionState& state, std::string& text,
                   ValueRead& word);
void readWordValueAt(std::string_view line, std::size_t at, ConversionState& state, std::string& text,
                     ValueRead& word);

// The number after the letter at 0-based `at`, into `number`, when it is the common word of
// readWordValueAt's one pass (a plain number that ends within the ten characters after the letter,
// or fills them with a letter right after it), read as written; false for any other. The read form also sets
// ValuePos and ValueCode as that read sets them.
bool plainWordAt(std::string_view line, std::size_t at, PlainDigits& number);
bool readPlainWordAt(std::string_view line, std::size_t at, ConversionState& state, PlainDigits& number);

// Removes the ValueCode - 1 characters at ValuePos (nothing when that count is below 1 or the
// position lies outside the line; never past its end) and inserts the value there in the general
// format, cut to ten characters. A position past the end appends; one below 1 inserts at the start.
// Returns what the cut took when it took digits (1234567.8912 is written 1234567.89).
std::optional<NumberCut> ReplaceWordValue(std::string& line, double value, const ConversionState& state);
// The same for a counted value: written from its decimal, the text its double gives.
std::optional<NumberCut> ReplaceWordValue(std::string& line, const CountedValue& value,
                                          const ConversionState& state);

// As ReplaceWordValue, but the value is rounded to three decimals and always carries a point
// ("100."), except that exact zero is written "0"; a non-zero value that rounds to zero is "0.".
// A cut that takes only the point (1234567890) takes no digits.
std::optional<NumberCut> ReplaceWordValueFixed(std::string& line, double value, const ConversionState& state);
// The same for a counted value: written from its decimal, the text its double gives.
std::optional<NumberCut> ReplaceWordValueFixed(std::string& line, const CountedValue& value,
                                               const ConversionState& state);

// The text ReplaceWordValue / ReplaceWordValueFixed write for a counted value when it is a short
// one that loses nothing to a cut, into the planned word (WordPlan.h); false for any other. And the
// write of a planned text at the place of the last read, as those routines write it.
bool planReplacement(const CountedValue& value, PlannedWord& word);
bool planReplacementFixed(const CountedValue& value, PlannedWord& word);
void writePlannedText(std::string& line, const PlannedWord& word, const ConversionState& state);

// Where a word with `letter` is to be inserted: in front of the first occurrence of the first
// letter of a fixed order that the line holds (X: Y I J F M; Y: I J F M; I: J F M; J: F M), a
// later letter of the order never being preferred even when it stands earlier in the line;
// length + 1 when none occurs or for any other letter.
int32_t FindWordInsertPos(char letter, std::string_view line);

// The text without its trailing blanks.
std::string_view trimTrailingBlanks(std::string_view text);

// The words a comment holds if it were read as a block: each address letter followed by a number,
// blanks after the letter allowed, written without them.
// "(TOOL Z -5 F 200 D10 x5)" gives "Z-5", "F200" (D is no address, lower case neither). At most
// `most` of them, from the first on.
std::vector<std::string> commentWords(std::string_view comment, std::size_t most = SIZE_MAX);

// Whether the line holds the character / the text anywhere.
inline bool contains(std::string_view line, char c)
{
    return findByte(line, c) != std::string_view::npos;
}
inline bool contains(std::string_view line, std::string_view text)
{
    return line.find(text) != std::string_view::npos;
}

// Inserts `text` so that it starts at 1-based `position` (clamped into 1..length + 1).
void insertAt(std::string& line, int64_t position, std::string_view text);

// Prepares a word the block lacks for a Replace routine: inserts the letter in front of the first
// occurrence of `before` (at the end when it is absent), sets ValuePos just after it and ValueCode
// to 1, so that the following write removes nothing of the word the letter was put in front of.
void insertLetterBefore(std::string& line, char letter, char before, ConversionState& state);

} // namespace prelvan

#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace prelvan {

// The passes work on a line in a buffer of its own, so that a batch of lines is cleaned where it is
// stored; the std::string forms clean a whole string.

// Deletes every blank (code 32); tabs and other characters stay. "(TOOL 1)" gives "(TOOL1)".
// Copies `line` to `out` (room for line.size() bytes; it may be line.data() itself) without its
// blanks and returns the length written; `note` sees every byte of the line on the way, so that
// whatever else is to be learnt of the line takes no second pass.
template <typename Note> std::size_t copyWithoutSpaces(std::string_view line, char* out, Note note)
{
    // Every byte is stored and the place moves on past the kept ones: no branch on the blanks,
    // which come too irregularly to be guessed.
    char* o = out;
    for (const char c : line) {
        *o = c;
        o += c != ' ';
        note(c);
    }
    return static_cast<std::size_t>(o - out);
}
inline std::size_t copyWithoutSpaces(std::string_view line, char* out)
{
    return copyWithoutSpaces(line, out, [](char) {});
}
void RemoveSpaces(std::string& line);

// Replaces the number after the first capital "N" of the line by the next block number.
// The number text is looked for in the ten characters after the "N": blanks, an optional sign,
// then either a hexadecimal prefix ("$", "x", "X", "0x", "0X") with its hex digits, or decimal
// digits. Such text, even a lone blank, sign or prefix, is replaced by ++BlockCounter; without it
// the line and the counter stay. "N 10 G01" gives "N1 G01", "NX10Y5" gives "N1Y5", "NG01" stays.
// A digit run of any length inside the window is replaced whole.
// The line of `length` bytes at `line` needs kRenumberRoom bytes of room after it, as a longer
// number moves its tail; the new length is returned.
// `tookMarks`, when given, tells whether the text replaced held more than blanks and decimal digits
// (a sign, a prefix, hexadecimal digits): then the line no longer holds every letter it held.
inline constexpr std::size_t kRenumberRoom = 24;
inline constexpr std::size_t kBlockNumberWindow = 10;
// The digits of RenumberBlock's number text, and the "0x" or "0X" that makes it hexadecimal:
// leadingBlockNumber asks the same.
inline bool isBlockNumberDigit(char c)
{
    return c >= '0' && c <= '9';
}
inline bool opensHexBlockNumber(char zero, char next)
{
    return zero == '0' && (next == 'x' || next == 'X');
}
std::size_t RenumberBlock(char* line, std::size_t length, int64_t& BlockCounter, bool* tookMarks = nullptr);
void RenumberBlock(std::string& line, int64_t& BlockCounter);

// The text RenumberBlock replaces: [start, end) of the line, start just after the "N"; `marks`
// when it holds more than blanks and decimal digits. nullopt when the line has none.
struct BlockNumberText {
    std::size_t start = 0;
    std::size_t end = 0;
    bool marks = false;
};
std::optional<BlockNumberText> findBlockNumber(std::string_view line);
// ++BlockCounter written at `out` (room for kRenumberRoom bytes); returns the end of its digits.
inline char* writeNextBlockNumber(char* out, int64_t& BlockCounter)
{
    return std::to_chars(out, out + kRenumberRoom, ++BlockCounter).ptr;
}

// The block number that leads most lines: "N" first, then 1 to 10 decimal digits that are the
// whole text RenumberBlock replaces once the blanks are removed, so the two passes can be one.
// Their count; 0 for any other line.
std::size_t leadingBlockNumber(std::string_view line);
// RemoveSpaces and then RenumberBlock for a line whose leading block number has `digits` digits,
// in one copy to `out` (room as RenumberBlock needs): the new number is written first, the rest
// of the line behind it, so that no tail is moved over bytes only just stored (a store-forwarding stall).
// `note` sees every byte of the line, as copyWithoutSpaces' does; the length written is returned.
template <typename Note>
std::size_t copyRenumberedWithoutSpaces(std::string_view line, std::size_t digits, char* out,
                                        int64_t& BlockCounter, Note note)
{
    for (std::size_t k = 0; k <= digits; ++k)
        note(line[k]);
    out[0] = 'N';
    char* const numberEnd = writeNextBlockNumber(out + 1, BlockCounter);
    const std::size_t rest = copyWithoutSpaces(line.substr(digits + 1), numberEnd, note);
    return static_cast<std::size_t>(numberEnd - out) + rest;
}

} // namespace prelvan

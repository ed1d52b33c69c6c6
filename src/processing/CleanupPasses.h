#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace prelvan {

// Both passes work on the line that starts at offset `from` of `line` and runs to its end (the whole
// string by default), so that a line can be cleaned where it is stored, at the end of a batch.

// Deletes every blank (code 32); tabs and other characters stay. "(TOOL 1)" gives "(TOOL1)".
void RemoveSpaces(std::string& line, std::size_t from = 0);

// Replaces the number after the first capital "N" of the line by the next block number.
// The number text is looked for in the ten characters after the "N": blanks, an optional sign,
// then either a hexadecimal prefix ("$", "x", "X", "0x", "0X") with its hex digits, or decimal
// digits. Such text, even a lone blank, sign or prefix, is replaced by ++BlockCounter; without it
// the line and the counter stay. "N 10 G01" gives "N1 G01", "NX10Y5" gives "N1Y5", "NG01" stays.
// A digit run of any length inside the window is replaced whole.
void RenumberBlock(std::string& line, int64_t& BlockCounter, std::size_t from = 0);

} // namespace prelvan

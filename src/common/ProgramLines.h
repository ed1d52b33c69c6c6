#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace prelvan {

// Program text as lines. Bytes in, bytes out (code page 1251, one character per byte).

// Cuts text into lines at each CR LF pair, lone CR and lone LF; a break at the very end starts
// no further line, and empty text gives no lines. "A\n\rB" gives A, "", B.
std::vector<std::string> splitProgramLines(std::string_view text);

// Offset of the first CR or LF at or after pos, or text.size() when there is none.
std::size_t findLineBreak(std::string_view text, std::size_t pos);

// Joins lines, each followed by CR LF.
std::string joinProgramLines(const std::vector<std::string>& lines);

} // namespace prelvan

#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace prelvan {

// Program text as lines. Bytes in, bytes out (code page 1251, one character per byte).

// Lines end at each CR LF pair, lone CR and lone LF; a break at the very end starts no further
// line, and empty text has no lines. "A\n\rB" holds A, "", B.

// Number of lines the text holds, cut as above.
int64_t countProgramLines(std::string_view text);
// Number of line breaks that end in text[begin, end); counts of blocks that follow each other add
// up to the count of the whole. The lines are the breaks, and one more when the text does not end
// with a break (endsInsideALine).
int64_t countLineBreaks(std::string_view text, std::size_t begin, std::size_t end);
inline bool endsInsideALine(std::string_view text)
{
    return !text.empty() && text.back() != '\n' && text.back() != '\r';
}

// 1-based number of the line that holds the byte at offset (an offset at a break belongs to the
// line the break ends); the same count holds for UTF-8 text.
int64_t lineNumberAt(std::string_view text, std::size_t offset);

// Offset of the first CR or LF at or after pos, or text.size() when there is none.
std::size_t findLineBreak(std::string_view text, std::size_t pos);

// Offset just past the line break at brk (CR LF counts as one break); text.size() when brk is there.
inline std::size_t afterLineBreak(std::string_view text, std::size_t brk)
{
    if (brk >= text.size())
        return text.size();
    return brk + ((text[brk] == '\r' && brk + 1 < text.size() && text[brk + 1] == '\n') ? 2 : 1);
}

} // namespace prelvan

#include "processing/CleanupPasses.h"

#include <algorithm>
#include <charconv>

namespace prelvan {

namespace {

bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
    return isDecimalDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

} // namespace

void RemoveSpaces(std::string& line, std::size_t from)
{
    line.erase(std::remove(line.begin() + static_cast<std::ptrdiff_t>(from), line.end(), ' '), line.end());
}

void RenumberBlock(std::string& line, int64_t& BlockCounter, std::size_t from)
{
    // A byte at a time: the N nearly always stands first, and the line was just rewritten one byte at
    // a time (its blanks taken out), which a search in wide loads would have to wait for.
    const auto letter = static_cast<std::size_t>(
        std::find(line.begin() + static_cast<std::ptrdiff_t>(from), line.end(), 'N') - line.begin());
    if (letter == line.size())
        return;
    const std::size_t start = letter + 1;
    const std::size_t windowEnd = std::min(line.size(), start + 10);

    std::size_t p = start;
    while (p < windowEnd && line[p] == ' ')
        ++p;
    if (p < windowEnd && (line[p] == '+' || line[p] == '-'))
        ++p;
    if (p < windowEnd && (line[p] == '$' || line[p] == 'x' || line[p] == 'X')) {
        ++p;
        while (p < windowEnd && isHexDigit(line[p]))
            ++p;
    } else if (p + 1 < windowEnd && line[p] == '0' && (line[p + 1] == 'x' || line[p + 1] == 'X')) {
        p += 2;
        while (p < windowEnd && isHexDigit(line[p]))
            ++p;
    } else {
        while (p < windowEnd && isDecimalDigit(line[p]))
            ++p;
    }
    if (p == start)
        return;

    ++BlockCounter;
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, BlockCounter);
    // The tail moves only when the lengths differ, and then once (cheaper than the general replace).
    const std::size_t oldLength = p - start;
    const auto newLength = static_cast<std::size_t>(written.ptr - digits);
    if (newLength < oldLength)
        line.erase(start, oldLength - newLength);
    else if (newLength > oldLength)
        line.insert(start, newLength - oldLength, '0');
    std::copy_n(digits, newLength, line.begin() + static_cast<std::ptrdiff_t>(start));
}

} // namespace prelvan

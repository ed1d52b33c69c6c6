#include "processing/CleanupPasses.h"

#include <algorithm>
#include <charconv>
#include <cstring>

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

void RemoveSpaces(std::string& line)
{
    line.resize(copyWithoutSpaces(line, line.data()));
}

std::size_t RenumberBlock(char* line, std::size_t length, int64_t& BlockCounter, bool* tookMarks)
{
    // A byte at a time: the N nearly always stands first.
    const auto letter = static_cast<std::size_t>(std::find(line, line + length, 'N') - line);
    if (letter == length)
        return length;
    const std::size_t start = letter + 1;
    const std::size_t windowEnd = std::min(length, start + 10);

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
        return length;
    if (tookMarks)
        *tookMarks =
            std::any_of(line + start, line + p, [](char c) { return c != ' ' && !isDecimalDigit(c); });

    ++BlockCounter;
    char digits[20];
    const auto written = std::to_chars(digits, digits + sizeof digits, BlockCounter);
    const auto newLength = static_cast<std::size_t>(written.ptr - digits);
    // The tail moves only when the lengths differ.
    if (newLength != p - start)
        std::memmove(line + start + newLength, line + p, length - p);
    std::memcpy(line + start, digits, newLength);
    return length - (p - start) + newLength;
}

void RenumberBlock(std::string& line, int64_t& BlockCounter)
{
    const std::size_t length = line.size();
    line.resize(length + kRenumberRoom);
    line.resize(RenumberBlock(line.data(), length, BlockCounter));
}

std::size_t leadingBlockNumber(std::string_view line)
{
    if (line.empty() || line[0] != 'N')
        return 0;
    std::size_t end = 1;
    while (end < line.size() && end <= 10 && isDecimalDigit(line[end]))
        ++end;
    // What follows the digits once the blanks are gone: no more digits, and no "x" after a lone 0,
    // which would make the two a hexadecimal prefix.
    std::size_t next = end;
    while (next < line.size() && line[next] == ' ')
        ++next;
    const bool more = next < line.size() && isDecimalDigit(line[next]);
    const bool hexPrefix =
        end == 2 && line[1] == '0' && next < line.size() && (line[next] == 'x' || line[next] == 'X');
    if (end == 1 || more || hexPrefix)
        return 0;
    return end - 1;
}

} // namespace prelvan

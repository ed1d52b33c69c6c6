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

std::optional<BlockNumberText> findBlockNumber(std::string_view line)
{
    const std::size_t length = line.size();
    // A byte at a time: the N nearly always stands first.
    const auto letter = static_cast<std::size_t>(std::find(line.begin(), line.end(), 'N') - line.begin());
    if (letter == length)
        return std::nullopt;
    const std::size_t start = letter + 1;
    const std::size_t windowEnd = std::min(length, start + kBlockNumberWindow);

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
        return std::nullopt;
    const bool marks = std::any_of(line.begin() + static_cast<std::ptrdiff_t>(start),
                                   line.begin() + static_cast<std::ptrdiff_t>(p),
                                   [](char c) { return c != ' ' && !isDecimalDigit(c); });
    return BlockNumberText{start, p, marks};
}

std::size_t RenumberBlock(char* line, std::size_t length, int64_t& BlockCounter, bool* tookMarks)
{
    const auto number = findBlockNumber(std::string_view(line, length));
    if (!number)
        return length;
    if (tookMarks)
        *tookMarks = number->marks;
    char digits[kRenumberRoom];
    const auto newLength = static_cast<std::size_t>(writeNextBlockNumber(digits, BlockCounter) - digits);
    const std::size_t start = number->start;
    const std::size_t end = number->end;
    // The tail moves only when the lengths differ.
    if (newLength != end - start)
        std::memmove(line + start + newLength, line + end, length - end);
    std::memcpy(line + start, digits, newLength);
    return length - (end - start) + newLength;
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
    std::size_t digits = 0;
    while (1 + digits < line.size() && digits <= kBlockNumberWindow && isDecimalDigit(line[1 + digits]))
        ++digits;
    if (digits == 0 || digits > kBlockNumberWindow)
        return 0;
    // The number must be those digits and no more once RemoveSpaces has run. Only blanks right
    // after the digits can change what the renumbering takes, and it reads no further than the
    // character after the digits: then it is given the digits and the first character after the
    // blanks, as RemoveSpaces leaves them.
    std::string_view start = line;
    char spaceless[kBlockNumberWindow + 2];
    if (1 + digits < line.size() && line[1 + digits] == ' ') {
        std::size_t next = 1 + digits;
        while (next < line.size() && line[next] == ' ')
            ++next;
        std::memcpy(spaceless, line.data(), 1 + digits);
        std::size_t length = 1 + digits;
        if (next < line.size())
            spaceless[length++] = line[next];
        start = std::string_view(spaceless, length);
    }
    const auto number = findBlockNumber(start);
    return number && !number->marks && number->end == 1 + digits ? digits : 0;
}

} // namespace prelvan

#include "processing/CleanupPasses.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace prelvan {

namespace {

bool isHexDigit(char c)
{
    return isBlockNumberDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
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
    } else if (p + 1 < windowEnd && opensHexBlockNumber(line[p], line[p + 1])) {
        p += 2;
        while (p < windowEnd && isHexDigit(line[p]))
            ++p;
    } else {
        while (p < windowEnd && isBlockNumberDigit(line[p]))
            ++p;
    }
    if (p == start)
        return std::nullopt;
    const bool marks = std::any_of(line.begin() + static_cast<std::ptrdiff_t>(start),
                                   line.begin() + static_cast<std::ptrdiff_t>(p),
                                   [](char c) { return c != ' ' && !isBlockNumberDigit(c); });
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
    std::size_t end = 1;
    while (end < line.size() && end <= kBlockNumberWindow && isBlockNumberDigit(line[end]))
        ++end;
    // RenumberBlock's rule on what follows the digits once the blanks are gone: it takes another
    // digit while its window lasts, and an "x" after a lone 0 opens a hexadecimal number. Asked
    // of the line as it stands, in one pass: findBlockNumber on a copy without the blanks made
    // the whole clean-up a fifth slower.
    std::size_t next = end;
    while (next < line.size() && line[next] == ' ')
        ++next;
    const bool more = end <= kBlockNumberWindow && next < line.size() && isBlockNumberDigit(line[next]);
    const bool hexPrefix = end == 2 && next < line.size() && opensHexBlockNumber(line[1], line[next]);
    if (end == 1 || more || hexPrefix)
        return 0;
    return end - 1;
}

} // namespace prelvan

#include "conversion/Comments.h"

#include "common/ByteSearch.h"

#include <algorithm>

namespace prelvan {

namespace {

constexpr char kMask = '(';

} // namespace

void maskComments(std::string& line)
{
    // Outside the comments there is no "(": each one found starts a comment.
    std::size_t at = findByte(line, '(');
    while (at != std::string::npos) {
        const std::size_t close = findByte(line, ')', at + 1);
        const std::size_t end = close == std::string::npos ? line.size() : close + 1;
        std::fill(line.begin() + static_cast<std::ptrdiff_t>(at),
                  line.begin() + static_cast<std::ptrdiff_t>(end), kMask);
        at = findByte(line, '(', end);
    }
}

HiddenComments::HiddenComments(std::string& line)
{
    for (std::size_t at = findByte(line, '('); at != std::string::npos; at = findByte(line, '(', at)) {
        const std::size_t close = findByte(line, ')', at + 1);
        if (close == std::string::npos) {
            open_.assign(line, at);
            line.resize(at);
            return;
        }
        closed_.append(line, at, close + 1 - at);
        std::fill(line.begin() + static_cast<std::ptrdiff_t>(at),
                  line.begin() + static_cast<std::ptrdiff_t>(close + 1), kMask);
        at = close + 1;
    }
}

void HiddenComments::restore(std::string& line) const
{
    std::size_t taken = 0;
    for (std::size_t at = closed_.empty() ? std::string::npos : findByte(line, kMask);
         at != std::string::npos && taken < closed_.size(); at = findByte(line, kMask, at + 1))
        line[at] = closed_[taken++];
    line += open_;
}

} // namespace prelvan

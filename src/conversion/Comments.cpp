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
    // Each closed comment ends at its only ")", and its mask still stands whole in the line: it is
    // written back in one piece, the search going on after it.
    std::size_t taken = 0;
    std::size_t at = closed_.empty() ? std::string::npos : findByte(line, kMask);
    while (at != std::string::npos && taken < closed_.size()) {
        const std::size_t length = closed_.find(')', taken) + 1 - taken;
        const auto mask = line.begin() + static_cast<std::ptrdiff_t>(at);
        if (line.size() - at < length || !std::all_of(mask, mask + static_cast<std::ptrdiff_t>(length),
                                                      [](char c) { return c == kMask; })) {
            // Not one mask: character by character, as the masks come.
            for (; at != std::string::npos && taken < closed_.size(); at = findByte(line, kMask, at + 1))
                line[at] = closed_[taken++];
            break;
        }
        line.replace(at, length, closed_, taken, length);
        taken += length;
        at = findByte(line, kMask, at + length);
    }
    line += open_;
}

} // namespace prelvan

#include "conversion/RunWarnings.h"

#include "conversion/MessageText.h"

namespace prelvan {

namespace {

std::string lineLabel(int64_t lineNumber)
{
    return "line " + std::to_string(lineNumber) + ": ";
}

} // namespace

bool RunWarnings::counted()
{
    ++count_;
    return listed_.size() < kListed;
}

void RunWarnings::numberCut(int64_t lineNumber, std::string_view full, std::string_view written)
{
    if (counted())
        listed_.push_back(lineLabel(lineNumber) + "number cut to ten characters: " + numberForMessage(full) +
                          " -> " + std::string(written));
}

void RunWarnings::commentReadAsWords(int64_t lineNumber, std::string_view word)
{
    if (counted())
        listed_.push_back(lineLabel(lineNumber) + "the comment is read as words: " + numberForMessage(word));
}

std::string RunWarnings::countText() const
{
    return std::to_string(count_) + (count_ == 1 ? " warning" : " warnings") + " in all";
}

} // namespace prelvan

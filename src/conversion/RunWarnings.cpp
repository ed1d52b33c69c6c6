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

void RunWarnings::incrementalBlock(int64_t lineNumber, bool staysIncremental)
{
    incremental_ = staysIncremental;
    if (counted())
        listed_.push_back(lineLabel(lineNumber) +
                          "G91: incremental X and Y are converted as absolute coordinates");
}

void RunWarnings::absoluteBlock(int64_t lineNumber)
{
    if (!incremental_)
        return;
    incremental_ = false;
    if (counted())
        listed_.push_back(lineLabel(lineNumber) +
                          "G90 after G91: the conversion's current point is not the machine's");
}

std::string RunWarnings::countText() const
{
    return std::to_string(count_) + (count_ == 1 ? " warning" : " warnings") + " in all";
}

} // namespace prelvan

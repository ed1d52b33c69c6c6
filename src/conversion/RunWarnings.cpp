/*
 * Every warning goes through one counter that also decides whether it is listed, while a G91 flag
 * carried between calls decides whether G90 warns.
 */
#include "conversion/RunWarnings.h"

#include "conversion/MessageText.h"

namespace prelvan {

bool RunWarnings::counted()
{
    // Counts unlisted warnings too: the 21st makes the count 21, the list stays at 20.
    ++count_;
    return listed_.size() < kListed;
}

void RunWarnings::numberCut(int64_t lineNumber, std::string_view full, std::string_view written)
{
    if (counted())
        listed_.push_back(
            {RunWarning::Kind::NumberCut, lineNumber, numberForMessage(full), std::string(written)});
}

void RunWarnings::incrementalBlock(int64_t lineNumber, bool staysIncremental)
{
    incremental_ = staysIncremental;
    if (counted())
        listed_.push_back({RunWarning::Kind::IncrementalBlock, lineNumber, {}, {}});
}

void RunWarnings::absoluteBlock(int64_t lineNumber)
{
    if (!incremental_)
        return;
    // Cleared even when the list is full, so a repeated G90 adds nothing.
    incremental_ = false;
    if (counted())
        listed_.push_back({RunWarning::Kind::AbsoluteAfterG91, lineNumber, {}, {}});
}

} // namespace prelvan

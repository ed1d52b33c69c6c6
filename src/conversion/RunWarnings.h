#pragma once

#include "common/RunWarning.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace prelvan {

// What a conversion run did exactly as written but not as a machinist would expect: a number
// that lost digits to the ten-character cut, incremental coordinates read as absolute ones.
// The run still succeeds. Only the first kListed are kept (as data; each front end words them),
// the rest are counted, so a program that warns on every line costs no memory; nothing is
// allocated while there is nothing to say.
class RunWarnings {
public:
    static constexpr std::size_t kListed = 20;

    // A number cut to ten characters: <full> -> <written>.
    void numberCut(int64_t lineNumber, std::string_view full, std::string_view written);
    // A block with G91; the blocks after it are incremental when `staysIncremental` (its last
    // distance word is G91).
    void incrementalBlock(int64_t lineNumber, bool staysIncremental);
    // A block with G90 while the blocks before it are incremental; nothing otherwise.
    void absoluteBlock(int64_t lineNumber);

    const std::vector<RunWarning>& listed() const { return listed_; }
    int64_t count() const { return count_; }
    bool empty() const { return count_ == 0; }

private:
    bool counted(); // true when the warning is to be listed

    std::vector<RunWarning> listed_;
    int64_t count_ = 0;
    bool incremental_ = false; // the last distance word the run met was G91
};

} // namespace prelvan

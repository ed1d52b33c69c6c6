#pragma once

#include <cstdint>
#include <string>

namespace prelvan {

// What a conversion run says about a result that it still gives, as data: each front end words it.
struct RunWarning {
    enum class Kind {
        NumberCut,        // digits lost to the ten-character cut: `full` -> `written`
        IncrementalBlock, // a block with G91: its X and Y are converted as absolute coordinates
        AbsoluteAfterG91, // a block with G90 after G91: the conversion's point is not the machine's
    };
    Kind kind;
    int64_t line; // 1-based, in the text the run was given
    std::string full;
    std::string written;
};

} // namespace prelvan

#pragma once

#include "conversion/Conversion.h"
#include "conversion/ConversionState.h"

namespace prelvan {

// The conversion state a program keeps for its whole life. Runs of one conversion carry it on
// (the parts of one program converted one after another); a run of another conversion starts
// from zero, since each conversion keeps coordinates in the units of its own target dialect.
// Runs without a conversion leave it alone.
class ConversionMemory {
public:
    // The state for a run of `kind`, started afresh when the last conversion run used another
    // conversion or there was none. A run without a conversion gets it as it is.
    ConversionState& forRun(ConversionKind kind)
    {
        if (kind == ConversionKind::None)
            return state_;
        if (kind != last_)
            state_ = ConversionState();
        last_ = kind;
        return state_;
    }

private:
    ConversionState state_;
    ConversionKind last_ = ConversionKind::None;
};

} // namespace prelvan

#pragma once

#include <stdexcept>
#include <string>

namespace prelvan {

// A value text that is not a number (a lone sign, blanks, a number out of the range of a double).
// Raised by the conversions; it ends the processing run at the block being converted.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(std::string valueText)
        : std::runtime_error("'" + valueText + "' is not a valid number"), valueText_(std::move(valueText))
    {
    }
    const std::string& valueText() const { return valueText_; }

private:
    std::string valueText_;
};

} // namespace prelvan

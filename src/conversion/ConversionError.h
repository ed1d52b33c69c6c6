#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace prelvan {

// A value text that is not a number (a lone sign, blanks, a number out of the range of a double).
// Raised by the conversions; it ends the processing run at the block being converted, or at the
// block after it when a compensation block read the number there. Each front end words it from
// valueText(); what() is only for logs.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(std::string valueText);
    // The value text as it was read, padding included.
    const std::string& valueText() const { return valueText_; }

    // Whether the number stands in a line after the block being converted (the block its lead-in
    // points along), and how many lines after it.
    bool inNextBlock() const { return linesAhead_ > 0; }
    int64_t linesAhead() const { return linesAhead_; }
    void setInNextBlock(int64_t linesAhead = 1) { linesAhead_ = linesAhead; }

private:
    std::string valueText_;
    int64_t linesAhead_ = 0;
};

} // namespace prelvan

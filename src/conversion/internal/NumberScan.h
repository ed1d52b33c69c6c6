#pragma once

#include "conversion/NumberReading.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace prelvan {

// The grammar of a value text and the one-pass scans of the common number behind the readers.
// Every fast route gives what the grammar's reading gives for the same text.

// What the grammar reads from the start of a text.
struct NumberScan {
    std::size_t stop = 0;      // offset of the first character not taken
    bool failed = false;       // the text ended, or an exponent mark lacked its digits, at stop
    bool negative = false;     // a "-" sign
    bool point = false;        // the mantissa has a "."
    std::string_view integer;  // the digits before the point
    std::string_view fraction; // the digits after it
    int64_t exponent = 0;      // the exponent written, saturated far beyond any double
    // Whether the text is one number: taken whole, nothing missing.
    bool whole(std::string_view text) const { return !failed && stop == text.size(); }
};
NumberScan scanNumberText(std::string_view text);

// The number a scan read as a short decimal: nullopt when the scan failed, took no digit and no
// point, or read more than 15 significant digits (those take the exact route, which also names the
// bad ones). Whether blanks alone follow the number is the caller's to check.
std::optional<ShortDecimal> shortDecimalOf(const NumberScan& scan);

// scanNumberText and shortDecimalOf at once, in one pass, for the common number: blanks, a sign,
// at most 15 digits with a point among or after them, at least a digit or the point, ended by the
// end of the text or by a character that is no digit, no further point and no exponent mark. For
// such a text it gives exactly the stop and the decimal those two give, into `plain`; false for any
// other text (exponents, longer digit runs, a lone sign), which the general route takes.
struct PlainNumber {
    std::size_t stop = 0;
    ShortDecimal number;
};
bool scanPlainNumber(std::string_view text, PlainNumber& plain);

// The same number as written, into `digits`; false for any other text.
bool scanPlainDigits(std::string_view text, PlainDigits& digits);
// A value text as one number, a digit or the point at least, with nothing but blanks after it.
std::optional<NumberScan> scanValueText(std::string_view text);
// The text scanned for its short decimal (one number, blanks around it allowed).
ValueRead valueRead(std::string_view text);

} // namespace prelvan

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace prelvan {

// Reading numbers as the blocks write them: a value text as a double, and its scaling between
// dialects done exactly. A value text that cannot be read, or whose result leaves the range of a
// double, raises ConversionError carrying the text; nothing else here throws. The grammar, the
// fast routes and the exact arithmetic behind these are in internal/.

// ---- Numbers a scan has read ----

// A number of at most 15 significant digits held in a machine word,
// (-1)^negative * mantissa * 10^exponent: what most value texts hold, read without a digit text.
struct ShortDecimal {
    bool negative = false;
    uint64_t mantissa = 0; // no trailing zeros; 0 for zero
    int64_t exponent = 0;
    int digits = 0;
};

// The common number as written (at most 15 digits, no exponent), taking `stop` characters with the
// blanks in front of it: (-1)^negative * mantissa / 10^decimals, every digit kept (leading and
// trailing zeros too), for the callers that scale it at once.
struct PlainDigits {
    std::size_t stop = 0;
    bool negative = false;
    uint64_t mantissa = 0;
    int decimals = 0;
};

// A value text with the short decimal it reads as, when there is one. The readers below take the
// decimal and read the text only without it; the text is also what their errors name. Whoever
// fills `number` from an earlier scan vouches that it is what reading the text gives.
struct ValueRead {
    std::string_view text;
    std::optional<ShortDecimal> number;
};

// A result of the readers' arithmetic with the decimal the short route counted it in: the double
// is tenThousandths / 10^4 rounded once, so a writer takes the decimal instead of recovering it
// from the double. nullopt where the exact route served.
struct CountedValue {
    static constexpr int64_t kUnit = 10000; // ten-thousandths in one
    double value = 0.0;
    std::optional<int64_t> tenThousandths;
};

// Reads a value text as a number: blanks around it are accepted, and at least a digit or the "."
// must follow the optional sign ("." reads as 0). Throws ConversionError carrying the text when
// it is no number or lies beyond the range of a double; a value too small for a double reads as 0
// (or the nearest subnormal). Never returns -0. A number already scanned reads as its text.
double readValueText(std::string_view text);
double readValueText(const ValueRead& value);
double readValueText(const PlainDigits& value);

// How a value is scaled on its way between dialects: value * 10^power, truncated toward zero to
// whole units first when asked, plus storedSign * stored (storedSign 0: nothing is added). The
// whole of it is done exactly and rounded to a double once: X10.001 read against a stored 10000
// with {3, false, -1} gives exactly 1.
struct Scaling {
    int power = 0;
    bool truncate = false;
    int storedSign = 0;
};

// Reads a value text scaled. Throws like readValueText, also when the result leaves the range of
// a double (or stored is not finite).
CountedValue readScaled(std::string_view text, const Scaling& scaling, double stored);
CountedValue readScaled(const ValueRead& value, const Scaling& scaling, double stored);
// The same for a number as written, into `sum`, when it is counted in ten-thousandths; false where
// the reading above takes another route (it never throws then).
bool readScaled(const PlainDigits& value, const Scaling& scaling, double stored, CountedValue& sum);

// A double result of a conversion's own arithmetic; throws ConversionError carrying `valueText`
// when it has left the range of a double.
double checkedResult(double value, std::string_view valueText);

} // namespace prelvan

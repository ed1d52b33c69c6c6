#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace prelvan {

// Numbers as the blocks write them: reading a value text, its scaling between dialects done
// exactly, and the formats numbers are written in. A value text that cannot be read, or whose
// result leaves the range of a double, raises ConversionError carrying the text; nothing else here
// throws. The grammar, the fast routes and the exact arithmetic behind these are in
// NumberTextInternal.h.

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

// ---- Reading ----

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

// ---- Writing numbers ----

// The two ways numbers are written into blocks. Both work on the double's exact binary value, and
// both round halves away from zero (not to even, as printf and std::to_chars do), so that a value
// exactly halfway always moves away from zero.

// General format: 15 significant digits, trailing fraction zeros dropped, "." only when a
// fraction remains. Fixed notation for rounded magnitudes in [0.0001, 10^15), otherwise
// scientific: 2E-5, 1.5E20, 1E15. Zero is "0", never "-0". Infinities and NaN give
// "INF", "-INF" and "NAN" (a conversion never writes them; the formatter is total all the same).
std::string formatGeneral(double value);

// Every number text written into a block is cut to its first ten characters; the cut truncates.
inline std::string cutToTen(std::string text)
{
    if (text.size() > 10)
        text.resize(10);
    return text;
}

// A number that lost digits to the ten-character cut: the text it has without the cut, and the
// text written.
struct NumberCut {
    std::string full;
    std::string written;
};

// The number text that ReplaceWordValueFixed writes: rounded to three decimals, cut to ten
// characters, always with a point ("100."), except that exact zero is "0"; a non-zero value that
// rounds to zero is "0.". A fixed text too long for ten characters is written as what is left of
// it after the cut, in the general format. `cut`, when given, receives what the cut took when it
// took digits.
std::string fixedValueText(double value, std::optional<NumberCut>* cut = nullptr);

// The general format with a "." appended unless the value is exactly 0 or the text holds one:
// 12.3456 -> "12.3456", 100 -> "100.", 0 -> "0". Not cut.
std::string pointedWholeText(double value);

// The shortest decimal text that reads back as the value (finite), as a computed value enters a
// step that works on a value text: 5000 -> "5000", 0.1 -> "0.1", 1e22 -> "1e+22".
std::string shortestText(double value);

// Whether cutting the text to ten characters takes a digit from it.
bool cutTakesDigits(std::string_view text);

} // namespace prelvan

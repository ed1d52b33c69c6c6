#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace prelvan {

// Numbers as the blocks write them: the one grammar of a number, reading a value text, the exact
// decimal arithmetic of the VM-bound conversions, and the formats numbers are written in. A value
// text that cannot be read, or whose result leaves the range of a double, raises ConversionError
// carrying the text; nothing else here throws.

// ---- The grammar ----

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

// ---- Short decimals ----

// 10^0 .. 10^15 as whole numbers: a short decimal's mantissa lies below the last.
inline constexpr uint64_t kWholePowersOfTen[] = {1ULL,
                                                 10ULL,
                                                 100ULL,
                                                 1'000ULL,
                                                 10'000ULL,
                                                 100'000ULL,
                                                 1'000'000ULL,
                                                 10'000'000ULL,
                                                 100'000'000ULL,
                                                 1'000'000'000ULL,
                                                 10'000'000'000ULL,
                                                 100'000'000'000ULL,
                                                 1'000'000'000'000ULL,
                                                 10'000'000'000'000ULL,
                                                 100'000'000'000'000ULL,
                                                 1'000'000'000'000'000ULL};

// A number of at most 15 significant digits held in a machine word,
// (-1)^negative * mantissa * 10^exponent: what most value texts hold, read without a digit text.
struct ShortDecimal {
    bool negative = false;
    uint64_t mantissa = 0; // no trailing zeros; 0 for zero
    int64_t exponent = 0;
    int digits = 0;
};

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

// scanPlainNumber's number as written, into `digits`: (-1)^negative * mantissa / 10^decimals, every
// digit kept (leading and trailing zeros too), for the callers that scale it at once; false where
// scanPlainNumber gives nullopt. (Filled in, not returned: see NumberChars.)
struct PlainDigits {
    std::size_t stop = 0;
    bool negative = false;
    uint64_t mantissa = 0;
    int decimals = 0;
};
bool scanPlainDigits(std::string_view text, PlainDigits& digits);

// A value text with the short decimal it reads as, when there is one. The readers below take the
// decimal and read the text only without it; the text is also what their errors name. Whoever
// fills `number` from an earlier scan vouches that it is what reading the text gives.
struct ValueRead {
    std::string_view text;
    std::optional<ShortDecimal> number;
};
// The text scanned for its short decimal (one number, blanks around it allowed).
ValueRead valueRead(std::string_view text);

// ---- Reading value texts ----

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
// (or the nearest subnormal). Never returns -0.
double readValueText(std::string_view text);
double readValueText(const ValueRead& value);

// The value text scaled by 1000 exactly (VM thousandths from whole units), optionally truncated
// toward zero, and rounded to a double once. Throws like readValueText, also when the product
// leaves the range of a double.
double readValueTimes1000(std::string_view text, bool truncate);
double readValueTimes1000(const ValueRead& value, bool truncate);
// The same less a stored double, the difference rounded once (X10.001 against 10000 gives 1).
double readTimes1000Minus(std::string_view text, double stored);
// The value text divided by 1000 exactly (whole units from VM thousandths) plus a stored double.
double readDiv1000Plus(std::string_view text, double stored);

// The readers with the decimal they counted in.
CountedValue readDiv1000PlusCounted(const ValueRead& value, double stored);
CountedValue readValueTimes1000Counted(const ValueRead& value, bool truncate);
// As readTimes1000Minus, but the product is truncated toward zero before the stored value is
// taken off (a relative arc centre from an absolute one written with more than three decimals).
CountedValue readTimes1000TruncatedMinusCounted(const ValueRead& value, double stored);

// The readers' count for a number as written: value * 10^power, truncated toward zero first when
// asked, plus sign * stored, in ten-thousandths. It is what readValueTimes1000Counted (power 3),
// readTimes1000TruncatedMinusCounted (3, truncated, sign -1) and readDiv1000PlusCounted (-3, sign 1)
// give for the number when they count it, into `sum`; false when they would not (they take other
// routes then). (Written into the caller's value rather than returned in an optional: a copy of the
// optional is read back while its double is still being divided, and waits for it.)
bool countedSum(const PlainDigits& value, int power, bool truncate, double stored, int sign,
                CountedValue& sum);

// A double result of a conversion's own arithmetic; throws ConversionError carrying `valueText`
// when it has left the range of a double.
double checkedResult(double value, std::string_view valueText);

// ---- Exact decimals ----

// A decimal number held exactly: (-1)^negative * digits * 10^exponent.
//
// The VM dialect writes thousandths, so scaling by 1000 and adding a stored coordinate must not
// pick up binary rounding error (10.001 * 1000 has to give 10001, not 10000.999999999998).
// Arithmetic is done here on the decimal digits and rounded to a double once, at the end.
//
// Invariants: digits holds only '0'..'9', without leading or trailing zeros; zero is the empty
// digit string and is never negative. Digits below 10^-1200 are folded into one sticky digit:
// they can only decide the rounding direction, never a digit of a double.
struct ExactDecimal {
    bool negative = false;
    std::string digits;
    int64_t exponent = 0;

    bool isZero() const { return digits.empty(); }
    // Exponent of the leading digit; meaningless for zero.
    int64_t topExponent() const { return exponent + static_cast<int64_t>(digits.size()) - 1; }

    // Reads a value text by the grammar above, with optional blanks after it; at least a digit or
    // the "." must follow the sign, so "." and "-." read as zero. nullopt for anything else.
    static std::optional<ExactDecimal> parse(std::string_view text);
    // The shortest decimal that reads back as value (value must be finite).
    static ExactDecimal fromDouble(double value);
    // A decimal of at most four decimals and at most maxDigits (up to 15) digits that reads back as
    // value, when there is one; never for 0, subnormals or magnitudes from 10^15 on. A double lies
    // closer to such a decimal than half a unit in its 15th digit, so the decimal is at once the
    // value rounded to maxDigits digits and the shortest decimal that reads back as it.
    static std::optional<ExactDecimal> fewDecimalsOf(double value, int maxDigits);

    // Multiplies by 10^power (power may be negative); exact.
    ExactDecimal scaled(int power) const;
    // Drops the fraction, toward zero ("-0.5" gives 0).
    ExactDecimal truncated() const;
    // Rounds to the given number of decimals, halves away from zero.
    ExactDecimal roundedToDecimals(int decimals) const;

    // The nearest double (ties to even, as any correctly rounded reading). nullopt when the
    // magnitude is beyond the largest double; a value too small for a double gives 0 or the
    // nearest subnormal. Never -0.
    std::optional<double> toDouble() const;

    // Plain decimal notation with exactly `decimals` digits after the point (no point for 0
    // decimals); zero is written without a sign.
    std::string toFixedText(int decimals) const;
};

// Exact sum.
ExactDecimal operator+(const ExactDecimal& a, const ExactDecimal& b);
ExactDecimal operator-(const ExactDecimal& a);

// The exact arithmetic behind the reading functions above, on a decimal already read: nullopt
// where those throw.
std::optional<double> exactTimes1000(const ExactDecimal& value, bool truncate);
std::optional<double> exactTimes1000Minus(const ExactDecimal& value, double stored);
std::optional<double> exactTimes1000TruncatedMinus(const ExactDecimal& value, double stored);
std::optional<double> exactDiv1000Plus(const ExactDecimal& value, double stored);

// ---- Writing numbers ----

// A short number text held without an allocation (written from its end back). The writers fill one
// the caller holds rather than return it: a copy of it would be read in wide loads of bytes only
// just stored one or two at a time, which waits for those stores.
struct NumberChars {
    static constexpr std::size_t kEnd = 24; // where the text ends
    static constexpr std::size_t kReadable = 16;
    // kReadable bytes can be read from the start of any text (the room after kEnd), so that a
    // short one is copied in one fixed-size move.
    char chars[kEnd + kReadable];
    uint8_t size = 0;
    std::string_view view() const { return std::string_view(chars + kEnd - size, size); }
    static NumberChars of(std::string_view text)
    {
        NumberChars out;
        out.size = static_cast<uint8_t>(text.size());
        text.copy(out.chars + kEnd - out.size, text.size());
        return out;
    }
};

// The two ways numbers are written into blocks. Both work on the double's exact binary value, and
// both round halves away from zero (not to even, as printf and std::to_chars do), so that a value
// exactly halfway always moves away from zero.

// General format: 15 significant digits, trailing fraction zeros dropped, "." only when a
// fraction remains. Fixed notation for rounded magnitudes in [0.0001, 10^15), otherwise
// scientific: 2E-5, 1.5E20, 1E15. Zero is "0", never "-0". Infinities and NaN give
// "INF", "-INF" and "NAN" (a conversion never writes them; the formatter is total all the same).
std::string formatGeneral(double value);
// formatGeneral's text, into `text`, for a value that is 0, whole or of few decimals (fixed
// notation, its own rounding), without an allocation; false for any other value.
bool shortGeneralText(double value, NumberChars& text);
// The same written from the counted decimal when it is a whole number: the text the double gives.
bool shortGeneralText(const CountedValue& value, NumberChars& text);

// Fixed format with three decimals: rounded to 12 significant digits first, then to three
// decimals, then written with exactly three digits after the point, however large the value
// (1e20 gives 100000000000000000000.000). A result of zero carries no sign: -0.0004 gives 0.000.
std::string formatFixed3(double value);

// |value| as whole / 10^decimals with decimals <= 4 and whole below 10^maxDigits (maxDigits up to
// 15), when that decimal reads back as value: the decimal fewDecimalsOf finds, without a digit text.
// The fraction may end in zeros.
struct ScaledWhole {
    uint64_t whole = 0;
    int decimals = 0;
};
std::optional<ScaledWhole> scaledWholeOf(double value, int maxDigits);

// Every number text written into a block is cut to its first ten characters; the cut truncates.
inline std::string cutToTen(std::string text)
{
    if (text.size() > 10)
        text.resize(10);
    return text;
}

// The text with "." appended when it holds none ("100" -> "100."); may become eleven characters.
std::string EnsureDecimalPoint(std::string text);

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
// The same, into `text`, for a value that is 0 or has at most three decimals (or a fourth that is
// zero) and twelve digits, and fits in ten characters: no cut, no allocation. False for any other
// value.
bool shortFixedValueText(double value, NumberChars& text);
// The same written from the counted decimal when there is one: the text the double gives.
bool shortFixedValueText(const CountedValue& value, NumberChars& text);

// The general format with a "." appended unless the value is exactly 0 or the text holds one:
// 12.3456 -> "12.3456", 100 -> "100.", 0 -> "0". Not cut.
std::string pointedWholeText(double value);

// The same cut to ten characters (the general text cut, the point appended, cut again).
std::string pointedGeneralText(double value);

// Whether cutting the text to ten characters takes a digit from it.
bool cutTakesDigits(std::string_view text);

} // namespace prelvan

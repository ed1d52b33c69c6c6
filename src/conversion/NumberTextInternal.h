#pragma once

#include "conversion/NumberText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace prelvan {

// The routes behind the number entry points: the grammar's scan, the one-pass scans of the common
// number, the exact decimal arithmetic, and the writers that fill a text without an allocation.
// Every fast route gives what the grammar's reading gives for the same text.

// Every power of ten that is an exact double; the whole ones below 2^63 are read as whole numbers
// through wholePowerOfTen.
inline constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// x (from 0 on) rounded to the nearest whole number, ties to even, as std::nearbyint gives it in
// the default rounding mode, without the library call: below 2^52 adding 2^52 leaves no fraction
// bits, so the addition itself rounds; from 2^52 on every double is whole already.
inline double roundedToWhole(double x)
{
    constexpr double kNoFraction = 4503599627370496.0; // 2^52
    return x < kNoFraction ? (x + kNoFraction) - kNoFraction : x;
}

// 10^power as a whole number, for power 0 .. 18.
constexpr uint64_t wholePowerOfTen(int power)
{
    return static_cast<uint64_t>(static_cast<int64_t>(kPowersOfTen[power]));
}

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
// The text scanned for its short decimal (one number, blanks around it allowed).
ValueRead valueRead(std::string_view text);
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

// readScaled's exact arithmetic, on a decimal already read: nullopt where readScaled throws.
std::optional<double> exactScaled(const ExactDecimal& value, const Scaling& scaling, double stored);

// A short number text held without an allocation, at the front of its room. The writers find a
// text's length first and then put each digit in its place, so that the text can be written where
// it is to stay (a planned word's) and never copied out of the buffer that was just written: a wide
// load of bytes only just stored one or two at a time waits for those stores.
struct NumberChars {
    static constexpr std::size_t kRoom = 24;     // more than the longest text the writers make (17)
    static constexpr std::size_t kReadable = 16; // can be read from the start of any text, so that
                                                 // a short one is copied in one fixed-size move
    static_assert(kReadable <= kRoom);
    char chars[kRoom];
    uint8_t size = 0;
    std::string_view view() const { return std::string_view(chars, size); }
    static NumberChars of(std::string_view text)
    {
        NumberChars out;
        out.size = static_cast<uint8_t>(text.size());
        text.copy(out.chars, text.size());
        return out;
    }
};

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

// The text with "." appended when it holds none ("100" -> "100."); may become eleven characters.
std::string EnsureDecimalPoint(std::string text);

// The same, into `text`, for a value that is 0 or has at most three decimals (or a fourth that is
// zero) and twelve digits, and fits in ten characters: no cut, no allocation. False for any other
// value.
bool shortFixedValueText(double value, NumberChars& text);
// The same written from the counted decimal when there is one: the text the double gives.
bool shortFixedValueText(const CountedValue& value, NumberChars& text);

} // namespace prelvan

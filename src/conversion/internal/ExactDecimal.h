#pragma once

#include "conversion/NumberReading.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace prelvan {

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

    // Reads a value text by the grammar (NumberScan.h), with optional blanks after it; at least a digit or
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

} // namespace prelvan

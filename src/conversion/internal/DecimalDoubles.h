#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace prelvan {

// Doubles that are short decimals: the powers of ten, and the short decimal a double reads back
// from.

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

// The count of decimal digits of whole, 1 for 0. From the bit length: 1233 / 4096 is just below
// log10(2), so the guess is the count or one less, and one comparison settles it.
inline int digitCount(uint64_t whole)
{
    const int guess = (std::bit_width(whole) * 1233) >> 12; // at most 19
    const uint64_t power = guess < 19 ? wholePowerOfTen(guess) : 10'000'000'000'000'000'000ULL;
    return std::max(1, guess + (whole >= power ? 1 : 0));
}

// (-1)^negative * mantissa * 10^exponent as its nearest double, for a mantissa below 10^15 and an
// exponent from -22 to 22: both are exact doubles, so one correctly rounded operation gives it. Any
// mantissa, trailing zeros or not, stands for the same value.
inline double shortDoubleOf(bool negative, uint64_t mantissa, int64_t exponent)
{
    if (mantissa == 0)
        return 0.0;
    const auto m = static_cast<double>(mantissa);
    const double value = exponent == 0  ? m
                         : exponent > 0 ? m * kPowersOfTen[exponent]
                                        : m / kPowersOfTen[-exponent];
    return negative ? -value : value;
}
// shortDoubleOf where it applies; nullopt for the others.
inline std::optional<double> doubleOf(bool negative, uint64_t mantissa, int64_t exponent)
{
    if (mantissa >= 1'000'000'000'000'000ULL || exponent < -22 || exponent > 22)
        return mantissa == 0 ? std::optional<double>(0.0) : std::nullopt;
    return shortDoubleOf(negative, mantissa, exponent);
}

// |value| as whole / 10^decimals with decimals <= 4 and whole below 10^maxDigits (maxDigits up to
// 15), when that decimal reads back as value: the decimal fewDecimalsOf finds, without a digit text.
// The fraction may end in zeros.
struct ScaledWhole {
    uint64_t whole = 0;
    int decimals = 0;
};
inline std::optional<ScaledWhole> scaledWholeOf(double value, int maxDigits)
{
    const double magnitude = std::fabs(value);
    if (maxDigits < 1 || maxDigits > 15 || !(magnitude >= std::numeric_limits<double>::min()) ||
        !(magnitude < 1e15))
        return std::nullopt;
    // Four decimals first: scaled by 10^4 a value of fewer decimals still lands within a third of
    // its whole number, so one try settles it unless that number has too many digits.
    for (int decimals = 4; decimals >= 0; --decimals) {
        // Both operands of the division are exact, so it reads the decimal back correctly rounded.
        const double scaled = roundedToWhole(magnitude * kPowersOfTen[decimals]);
        if (scaled >= kPowersOfTen[maxDigits])
            continue;
        if (scaled / kPowersOfTen[decimals] != magnitude)
            return std::nullopt;
        return ScaledWhole{static_cast<uint64_t>(scaled), decimals}; // exact: below 10^15
    }
    return std::nullopt;
}

} // namespace prelvan

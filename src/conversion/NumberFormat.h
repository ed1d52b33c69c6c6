#pragma once

#include <string>
#include <string_view>

namespace prelvan {

// The two ways numbers are written into blocks. Both work on the double's exact binary value, and
// both round halves away from zero (not to even, as printf and std::to_chars do), so that a value
// exactly halfway always moves away from zero.

// General format: 15 significant digits, trailing fraction zeros dropped, "." only when a
// fraction remains. Fixed notation for rounded magnitudes in [0.0001, 10^15), otherwise
// scientific: 2E-5, 1.5E20, 1E15. Zero is "0", never "-0". Infinities and NaN give
// "INF", "-INF" and "NAN" (a conversion never writes them; the formatter is total all the same).
std::string formatGeneral(double value);

// Fixed format with three decimals: rounded to 12 significant digits first, then to three
// decimals, then written with exactly three digits after the point, however large the value
// (1e20 gives 100000000000000000000.000). A result of zero carries no sign: -0.0004 gives 0.000.
std::string formatFixed3(double value);

// Every number text written into a block is cut to its first ten characters; the cut truncates.
inline std::string cutToTen(std::string text)
{
    if (text.size() > 10)
        text.resize(10);
    return text;
}

} // namespace prelvan

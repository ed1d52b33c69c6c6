#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace prelvan {

// Writing numbers into blocks: the formats numbers are written in and the ten-character cut. The
// fast writers behind these are in internal/ShortNumberText.h.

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

// Fixed format with three decimals: rounded to 12 significant digits first, then to three
// decimals, then written with exactly three digits after the point, however large the value
// (1e20 gives 100000000000000000000.000). A result of zero carries no sign: -0.0004 gives 0.000.
std::string formatFixed3(double value);

// The text with "." appended when it holds none ("100" -> "100."); may become eleven characters.
std::string EnsureDecimalPoint(std::string text);

} // namespace prelvan

#include "conversion/NumberFormat.h"

#include "conversion/ExactDecimal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace prelvan {

namespace {

// |value| (finite, non-zero) rounded to `significant` digits, halves away from zero, decided on
// the exact binary value.
ExactDecimal roundSignificant(double value, int significant)
{
    // Nine guard digits settle the rounding unless they read 5 followed by zeros; only then can the
    // guard rounding itself have hidden on which side of the half the exact value lies.
    constexpr int kGuard = 10;
    char buf[820];
    auto digitsOf = [](std::string_view sci, int64_t& exponent) {
        const std::size_t e = sci.find('e');
        std::string digits;
        for (std::size_t i = 0; i < e; ++i)
            if (sci[i] != '.')
                digits += sci[i];
        int exp = 0;
        std::string_view expText = sci.substr(e + 1);
        if (!expText.empty() && expText.front() == '+')
            expText.remove_prefix(1);
        std::from_chars(expText.data(), expText.data() + expText.size(), exp);
        exponent = exp;
        return digits;
    };

    // The same holds for any text of no more digits that reads back as the value; programs
    // mostly carry values of a few decimals, which are found this way without writing the value
    // out in full.
    if (significant <= 15)
        if (auto few = ExactDecimal::fewDecimalsOf(value, significant))
            return *few;

    // The shortest text that reads back as the value lies within half a unit in the last place of
    // it, which is less than half a unit in the 15th significant digit. When that text has no more
    // digits than asked for, it is therefore already the rounded value, and no tie is possible.
    // Subnormals carry fewer digits than that and take the long way.
    if (significant <= 15 && std::fabs(value) >= std::numeric_limits<double>::min()) {
        const auto shortest =
            std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
        int64_t shortestTop = 0;
        std::string shortestDigits =
            digitsOf(std::string_view(buf, static_cast<std::size_t>(shortest.ptr - buf)), shortestTop);
        while (shortestDigits.size() > 1 && shortestDigits.back() == '0')
            shortestDigits.pop_back();
        if (shortestDigits.size() <= static_cast<std::size_t>(significant)) {
            ExactDecimal d;
            d.exponent = shortestTop - static_cast<int64_t>(shortestDigits.size() - 1);
            d.digits = std::move(shortestDigits);
            d.negative = value < 0;
            return d;
        }
    }

    auto written = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific,
                                 significant - 1 + kGuard);
    std::string_view text(buf, static_cast<std::size_t>(written.ptr - buf));
    int64_t top = 0;
    std::string digits = digitsOf(text, top);
    const std::string_view guard = std::string_view(digits).substr(static_cast<std::size_t>(significant));
    bool up = guard.front() >= '5';
    if (guard.front() == '5' && guard.find_first_not_of('0', 1) == std::string_view::npos) {
        // Exact expansion: a double has at most 767 significant digits.
        written = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 800);
        int64_t exactTop = 0;
        const std::string exact =
            digitsOf(std::string_view(buf, static_cast<std::size_t>(written.ptr - buf)), exactTop);
        if (exactTop == top)
            up = exact[static_cast<std::size_t>(significant)] >= '5';
    }
    ExactDecimal d;
    d.digits = digits.substr(0, static_cast<std::size_t>(significant));
    d.exponent = top - (significant - 1);
    if (up) {
        ExactDecimal unit;
        unit.digits = "1";
        unit.exponent = d.exponent;
        d = d + unit;
    } else {
        d = d.scaled(0); // normalizes away trailing zeros
    }
    d.negative = value < 0;
    return d;
}

std::string nonFinite(double value)
{
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

} // namespace

std::string formatGeneral(double value)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    if (value == 0.0)
        return "0";
    // A whole number of at most 15 digits is its own rounding: it is written as it is.
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
        char text[24];
        const auto written = std::to_chars(text, text + sizeof text, static_cast<int64_t>(value));
        return std::string(text, written.ptr);
    }
    const ExactDecimal d = roundSignificant(value, 15);
    const int64_t top = d.topExponent();
    if (top >= -4 && top < 15)
        return d.toFixedText(d.exponent < 0 ? static_cast<int>(-d.exponent) : 0); // signed, as d is not 0
    std::string out = d.negative ? "-" : "";
    out += d.digits[0];
    if (d.digits.size() > 1) {
        out += '.';
        out.append(d.digits, 1);
    }
    out += 'E';
    out += std::to_string(top); // "-5" for negative, no sign for positive
    return out;
}

std::string formatFixed3(double value)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    if (value == 0.0)
        return "0.000";
    return roundSignificant(value, 12).toFixedText(3);
}

} // namespace prelvan

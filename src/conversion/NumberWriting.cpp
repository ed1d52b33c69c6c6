#include "conversion/NumberWriting.h"

#include "conversion/internal/DecimalDoubles.h"
#include "conversion/internal/ExactDecimal.h"
#include "conversion/internal/ShortNumberText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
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

// "00" "01" ... "99": whole numbers are written two digits at a time.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839404142434445464748495051"
    "525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";

// Fractions of three decimals as written, trailing zeros dropped: for each f in 0..999 its digit
// count (0 for 0) and its digits, right-aligned in three characters so that all three are copied
// at once and the last `count` of them kept (".5" for 500 is 1, "005"; ".125" for 125 is 3, "125").
struct FractionDigits {
    char count;
    char digits[3];
};
constexpr auto kFractions = [] {
    std::array<FractionDigits, 1000> table{};
    for (int f = 0; f < 1000; ++f) {
        FractionDigits& entry = table[static_cast<std::size_t>(f)];
        entry.count = f == 0 ? 0 : (f % 100 == 0 ? 1 : (f % 10 == 0 ? 2 : 3));
        int shown = f;
        for (int k = entry.count; k < 3; ++k)
            shown /= 10;
        entry.digits[0] = static_cast<char>('0' + shown / 100);
        entry.digits[1] = static_cast<char>('0' + shown / 10 % 10);
        entry.digits[2] = static_cast<char>('0' + shown % 10);
    }
    return table;
}();

// Writes whole (any number) in front of p, two digits at a time; returns the new front.
char* writeWholeBack(char* p, uint64_t whole)
{
    for (; whole >= 100; whole /= 100) {
        p -= 2;
        std::memcpy(p, kDigitPairs + whole % 100 * 2, 2);
    }
    if (whole >= 10) {
        p -= 2;
        std::memcpy(p, kDigitPairs + whole * 2, 2);
    } else {
        *--p = static_cast<char>('0' + whole);
    }
    return p;
}

// sign, whole / 10^decimals (decimals up to 18) in plain notation: the fraction keeps at least
// minDecimals digits and drops its other trailing zeros; a whole result gets a "." only with point.
// The length is found first, then the text is written from its last digit back, so the digits are
// found once and every byte is stored once, in its place.
void writeScaled(NumberChars& out, bool negative, uint64_t whole, int decimals, bool point,
                 int minDecimals = 0)
{
    if (minDecimals == 0 && decimals <= 4 && (decimals < 4 || whole % 10 == 0)) {
        // The fraction, read as thousandths, is written from the table.
        uint64_t thousandths = 0;
        switch (decimals) {
        case 4:
            thousandths = whole / 10 % 1000;
            whole /= 10000;
            break;
        case 3:
            thousandths = whole % 1000;
            whole /= 1000;
            break;
        case 2:
            thousandths = whole % 100 * 10;
            whole /= 100;
            break;
        case 1:
            thousandths = whole % 10 * 100;
            whole /= 10;
            break;
        default:
            break;
        }
        const FractionDigits& fraction = kFractions[thousandths];
        const int fractionChars = fraction.count > 0 ? fraction.count + 1 : (point ? 1 : 0);
        out.size = static_cast<uint8_t>((negative ? 1 : 0) + digitCount(whole) + fractionChars);
        char* p = out.chars + out.size;
        if (fraction.count > 0) {
            // The three bytes reach back over the point into the whole part, written after them.
            std::memcpy(p - 3, fraction.digits, 3);
            p -= fraction.count;
            *--p = '.';
        } else if (point) {
            *--p = '.';
        }
        p = writeWholeBack(p, whole);
        if (negative)
            *--p = '-';
        assert(p == out.chars); // the length found first was the length written
        return;
    }
    while (decimals > minDecimals && whole % 10 == 0) {
        whole /= 10;
        --decimals;
    }
    const int fractionChars = decimals > 0 || point ? decimals + 1 : 0;
    out.size = static_cast<uint8_t>((negative ? 1 : 0) + digitCount(whole / wholePowerOfTen(decimals)) +
                                    fractionChars);
    char* p = out.chars + out.size;
    for (int k = 0; k < decimals; ++k) {
        *--p = static_cast<char>('0' + whole % 10);
        whole /= 10;
    }
    if (fractionChars > 0)
        *--p = '.';
    p = writeWholeBack(p, whole);
    if (negative)
        *--p = '-';
    assert(p == out.chars);
}

// Whether whole / 10^decimals, a sign when negative, a point and three decimals fit in ten
// characters: at most six digits before the point, five with the sign.
bool fixedFitsInTen(bool negative, uint64_t whole, int decimals)
{
    return whole < wholePowerOfTen((negative ? 5 : 6) + decimals);
}

// formatFixed3 in thousandths for 2^-10 <= |value| < 2^30, exact: the binary value m * 2^e is
// scaled by 10^15 in 128 bits (m < 2^53, 10^15 < 2^50), which keeps every digit that the 12
// significant digits and then the three decimals look at. nullopt outside that range.
std::optional<uint64_t> thousandthsOf12Digits(double magnitude)
{
    int binaryExponent = 0;
    const double fraction = std::frexp(magnitude, &binaryExponent); // magnitude = fraction * 2^exponent
    if (binaryExponent < -9 || binaryExponent > 30)
        return std::nullopt;
    const auto m = static_cast<uint64_t>(std::ldexp(fraction, 53)); // exact
    const int shift = 53 - binaryExponent;                          // 23..62
    constexpr uint64_t kTenTo15 = 1'000'000'000'000'000ULL;
    __extension__ typedef unsigned __int128 Wide;      // GCC and Clang only, as the build is
    const Wide scaled = (Wide(m) * kTenTo15) >> shift; // |value| * 10^15, truncated; below 2^80
    // Halves away from zero on the exact value: a dropped part of at least half a unit rounds up,
    // and the bits cut off by the shift can only add to a part below that half, never reach it.
    Wide unit = 1;
    int dropped = 0;
    while (scaled / unit >= Wide(1'000'000'000'000ULL)) { // keep 12 significant digits
        unit *= 10;
        ++dropped;
    }
    if (dropped == 0)
        return std::nullopt;
    uint64_t kept = static_cast<uint64_t>(scaled / unit);
    if (scaled % unit >= unit / 2)
        ++kept; // may reach 10^12: a power of ten loses no digit
    // kept counts units of 10^(dropped - 15); three decimals are units of 10^-3.
    if (dropped >= 12)
        return kept * wholePowerOfTen(dropped - 12);
    const auto thousandth = wholePowerOfTen(12 - dropped);
    return kept / thousandth + (kept % thousandth >= thousandth / 2 ? 1 : 0);
}

// formatFixed3 in thousandths for a magnitude below 10^8 that lies within a few units in its last
// place of a decimal of four decimals: a value read from a text, or the double sum of two. Twelve
// significant digits then round it to that decimal (its unit in the twelfth digit is more than
// 5 * 10^-14 of it, and the distance checked is below 4 * 10^-14 of it), and the three decimals
// round the decimal itself, halves away from zero. nullopt for any other magnitude.
std::optional<uint64_t> thousandthsNearShortDecimal(double magnitude)
{
    if (!(magnitude < 1e8))
        return std::nullopt;
    const double tenThousandths = roundedToWhole(magnitude * 1e4);
    // The distance in one rounding, from the exact product.
    if (!(tenThousandths >= 1.0) ||
        !(std::fabs(std::fma(magnitude, 1e4, -tenThousandths)) <= 4e-14 * tenThousandths))
        return std::nullopt;
    return (static_cast<uint64_t>(tenThousandths) + 5) / 10;
}

std::string nonFinite(double value)
{
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

} // namespace

bool shortGeneralText(double value, NumberChars& text)
{
    if (value == 0.0) {
        text = NumberChars::of("0");
        return true;
    }
    // A whole number of at most 15 digits is its own rounding: it is written as it is.
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
        writeScaled(text, value < 0, static_cast<uint64_t>(std::fabs(value)), 0, false);
        return true;
    }
    // A value of few decimals is its own rounding to 15 digits, and in fixed notation.
    if (const auto few = scaledWholeOf(value, 15)) {
        writeScaled(text, value < 0, few->whole, few->decimals, false);
        return true;
    }
    return false;
}

bool shortGeneralText(const CountedValue& value, NumberChars& text)
{
    // A whole count below 10^15 is the value itself, a whole number written as it is. (Whole is
    // tested by one division, the one that gives the number.)
    constexpr int64_t kUnit = CountedValue::kUnit;
    if (value.tenThousandths && *value.tenThousandths / kUnit * kUnit == *value.tenThousandths) {
        const int64_t whole = *value.tenThousandths / kUnit;
        const auto magnitude = static_cast<uint64_t>(whole < 0 ? -whole : whole);
        if (magnitude < wholePowerOfTen(15)) {
            writeScaled(text, whole < 0, magnitude, 0, false);
            return true;
        }
    }
    return shortGeneralText(value.value, text);
}

std::string formatGeneral(double value)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    if (NumberChars text; shortGeneralText(value, text))
        return std::string(text.view());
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
    // A value that rounds to zero carries no sign.
    auto thousandths = thousandthsNearShortDecimal(std::fabs(value));
    if (!thousandths)
        thousandths = thousandthsOf12Digits(std::fabs(value));
    if (thousandths) {
        NumberChars text;
        writeScaled(text, value < 0 && *thousandths != 0, *thousandths, 3, false, 3);
        return std::string(text.view());
    }
    return roundSignificant(value, 12).toFixedText(3);
}

std::string EnsureDecimalPoint(std::string text)
{
    if (text.find('.') == std::string::npos)
        text += '.';
    return text;
}

bool shortFixedValueText(double value, NumberChars& text)
{
    if (value == 0.0) {
        text = NumberChars::of("0");
        return true;
    }
    // Most values lie next to a decimal of few decimals (read from a text, or summed from two):
    // their fixed text comes from that decimal, and when it fits in ten characters it is written
    // straight away, its fraction's trailing zeros dropped.
    const auto thousandths = thousandthsNearShortDecimal(std::fabs(value));
    if (!thousandths)
        return false;
    const bool negative = value < 0 && *thousandths != 0;
    if (!fixedFitsInTen(negative, *thousandths, 3))
        return false;
    writeScaled(text, negative, *thousandths, 3, true);
    return true;
}

bool shortFixedValueText(const CountedValue& value, NumberChars& text)
{
    if (!value.tenThousandths || *value.tenThousandths == 0)
        return shortFixedValueText(value.value, text);
    // Below 10^12 the counted decimal is the one scaledWholeOf(value, 12) finds in the double:
    // four decimals, the whole number as counted.
    const int64_t counted = *value.tenThousandths;
    const auto whole = static_cast<uint64_t>(counted < 0 ? -counted : counted);
    if (whole >= 1'000'000'000'000ULL)
        return shortFixedValueText(value.value, text);
    if (fixedFitsInTen(counted < 0, whole, 4) && whole % 10 == 0) {
        writeScaled(text, counted < 0, whole, 4, true);
        return true;
    }
    return false;
}

std::string fixedValueText(double value, std::optional<NumberCut>* cut)
{
    if (NumberChars text; shortFixedValueText(value, text))
        return std::string(text.view());
    if (!std::isfinite(value))
        return cutToTen(formatGeneral(value));
    // The cut fixed text is read back, so a value too long for ten characters is written as what
    // is left of it after the cut, in the general format.
    const std::string fixed = formatFixed3(value);
    if (fixed.size() <= 10) {
        // The fixed text reads back as a double whose general text is the same decimal without its
        // fraction's trailing zeros, and it needs no cut.
        return fixed.substr(0, fixed.find_last_not_of('0') + 1);
    }
    const auto reread = ExactDecimal::parse(cutToTen(fixed));
    const auto rounded = reread ? reread->toDouble() : std::nullopt;
    std::string text = rounded ? cutToTen(EnsureDecimalPoint(cutToTen(formatGeneral(*rounded)))) : "0";
    // The text read back has at most ten characters, so it comes out whole: digits are lost only
    // where the first cut changed the value.
    if (cut && fixed.size() > 10) {
        const auto whole = ExactDecimal::parse(fixed);
        if (reread && whole &&
            (reread->negative != whole->negative || reread->digits != whole->digits ||
             reread->exponent != whole->exponent)) {
            // "1234567.891" from "1234567.891", "12.3" from "12.300", "12." from "12.000".
            std::string full = fixed;
            while (full.size() > 1 && full.back() == '0' && full.find('.') != std::string::npos)
                full.pop_back();
            *cut = NumberCut{std::move(full), text};
        }
    }
    return text;
}

std::string pointedWholeText(double value)
{
    std::string text = formatGeneral(value);
    if (value != 0.0)
        text = EnsureDecimalPoint(std::move(text));
    return text;
}

std::string shortestText(double value)
{
    char buf[32];
    const auto written = std::to_chars(buf, buf + sizeof buf, value + 0.0);
    return std::string(buf, written.ptr);
}

bool cutTakesDigits(std::string_view text)
{
    const std::string_view tail = text.size() > 10 ? text.substr(10) : std::string_view();
    return std::any_of(tail.begin(), tail.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace prelvan

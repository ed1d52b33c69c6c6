/*
 * Does exact decimal arithmetic on digit strings, so that scaling a number and adding a stored one
 * rounds to a double only once. Text or a double becomes digits with a power of ten; scaling moves
 * the exponent, and truncation, rounding and addition work on the digits. Results whose digits or
 * exponent changed go through normalize, whose form the comparison, digit lookup and conversions
 * rely on. exactScaled chains the steps: scale, truncate, add the stored value, convert. Short
 * values take a path through plain double arithmetic; the rest go through the standard library's
 * text conversions.
 */
#include "conversion/internal/ExactDecimal.h"

#include "conversion/internal/DecimalDoubles.h"
#include "conversion/internal/NumberScan.h"

#include <charconv>
#include <cmath>

namespace prelvan {

namespace {

// Doubles and their rounding midpoints have no digits below 10^-1075, so anything below this
// exponent only tells on which side of a midpoint a value lies.
constexpr int64_t kStickyExponent = -1200;

// Restores the form the other routines count on. Leading zeros go without touching the exponent,
// while each trailing zero dropped raises it by one: "0120" at exponent -1 becomes "12" at 0. An
// empty result loses its sign and exponent, so there is one zero.
void normalize(ExactDecimal& d)
{
    std::size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0')
        ++lead;
    d.digits.erase(0, lead);
    std::size_t end = d.digits.size();
    while (end > 0 && d.digits[end - 1] == '0')
        --end;
    d.exponent += static_cast<int64_t>(d.digits.size() - end);
    d.digits.resize(end);
    if (d.digits.empty()) {
        d.negative = false;
        d.exponent = 0;
        return;
    }
    if (d.exponent < kStickyExponent - 1) {
        // Counts the digits below 10^-1200. "123" at exponent -1202 has two of them: "1" stays,
        // the sticky 1 follows, and "11" at -1201 results.
        const int64_t cut = kStickyExponent - d.exponent;
        if (cut >= static_cast<int64_t>(d.digits.size())) {
            d.digits = "1";
        } else {
            // The dropped tail is non-zero (trailing zeros are gone), so a sticky 1 stands for it.
            d.digits.resize(d.digits.size() - static_cast<std::size_t>(cut));
            d.digits.push_back('1');
        }
        d.exponent = kStickyExponent - 1;
    }
}

// |a| compared with |b|: -1, 0, 1.
int compareMagnitude(const ExactDecimal& a, const ExactDecimal& b)
{
    if (a.isZero() || b.isZero())
        return a.isZero() == b.isZero() ? 0 : (a.isZero() ? -1 : 1);
    if (a.topExponent() != b.topExponent())
        return a.topExponent() < b.topExponent() ? -1 : 1;
    // Without trailing zeros a string that is a prefix of the other is the smaller number, as
    // compare orders them: "12" before "123".
    const int c = a.digits.compare(b.digits); // same leading exponent: digit strings compare in order
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Digit of |d| at 10^position.
int digitAt(const ExactDecimal& d, int64_t position)
{
    // Positions outside the stored digits read as 0, which lets addition walk two numbers of
    // different length without padding either.
    if (position < d.exponent || position > d.topExponent())
        return 0;
    return d.digits[static_cast<std::size_t>(d.topExponent() - position)] - '0';
}

} // namespace

std::optional<ExactDecimal> ExactDecimal::parse(std::string_view text)
{
    const std::optional<NumberScan> read = scanValueText(text);
    if (!read)
        return std::nullopt;
    const NumberScan& scan = *read;
    ExactDecimal d;
    d.negative = scan.negative;
    d.digits.reserve(scan.integer.size() + scan.fraction.size());
    d.digits.assign(scan.integer);
    d.digits.append(scan.fraction);
    // Joining the fraction to the integer part makes the digits a whole number, so the exponent
    // drops by the fraction's length: 12.50 is 1250 at -2, then 125 at -1.
    d.exponent = scan.exponent - static_cast<int64_t>(scan.fraction.size());
    normalize(d);
    return d;
}

ExactDecimal ExactDecimal::fromDouble(double value)
{
    // Catches -0.0 too, which compares equal to 0.0.
    if (value == 0.0)
        return ExactDecimal{};
    if (auto few = fewDecimalsOf(value, 15))
        return *few;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    auto parsed = parse(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
    return parsed ? *parsed : ExactDecimal{};
}

std::optional<ExactDecimal> ExactDecimal::fewDecimalsOf(double value, int maxDigits)
{
    const auto scaled = scaledWholeOf(value, maxDigits);
    if (!scaled)
        return std::nullopt;
    uint64_t whole = scaled->whole;
    ExactDecimal d;
    d.exponent = -scaled->decimals;
    // Ends because whole is not 0 here: scaledWholeOf refuses zero and checks that the decimal
    // reads back as the value. 12.5 arrives as 125000 with four decimals and leaves as 125 at
    // exponent -1.
    while (whole % 10 == 0) {
        whole /= 10;
        ++d.exponent;
    }
    char text[20];
    d.digits.assign(text, std::to_chars(text, text + sizeof text, whole).ptr);
    d.negative = value < 0;
    return d;
}

ExactDecimal ExactDecimal::scaled(int power) const
{
    ExactDecimal d = *this;
    // Zero must keep exponent 0, so it is not shifted. Other values are normalized again, since a
    // negative power can push digits below the sticky limit.
    if (!d.isZero()) {
        d.exponent += power;
        normalize(d);
    }
    return d;
}

ExactDecimal ExactDecimal::truncated() const
{
    ExactDecimal d = *this;
    if (d.isZero() || d.exponent >= 0)
        return d;
    const int64_t drop = -d.exponent;
    // All digits lie behind the point, so nothing is left, not even a sign.
    if (drop >= static_cast<int64_t>(d.digits.size()))
        return ExactDecimal{};
    d.digits.resize(d.digits.size() - static_cast<std::size_t>(drop));
    d.exponent = 0;
    normalize(d);
    return d;
}

ExactDecimal ExactDecimal::roundedToDecimals(int decimals) const
{
    ExactDecimal d = *this;
    if (d.isZero() || d.exponent >= -decimals)
        return d;
    const int64_t drop = -decimals - d.exponent; // digits below 10^-decimals
    // Read before the digits and exponent change, as digitAt needs both. It gives 0 when the
    // leading digit lies lower still, so 0.0005 at two decimals becomes 0.
    const int firstDropped = digitAt(d, -decimals - 1);
    if (drop >= static_cast<int64_t>(d.digits.size()))
        d.digits.clear();
    else
        d.digits.resize(d.digits.size() - static_cast<std::size_t>(drop));
    d.exponent = -decimals;
    if (firstDropped >= 5) {
        // Halves away from zero: the magnitude goes up by one unit of the last kept place.
        std::size_t k = d.digits.size();
        // The carry runs through the nines: 2.995 at two decimals keeps 299, which becomes 300 and
        // normalizes to 3. With no digit left to raise, a new leading 1 is put in: 9.995 gives 10,
        // and 0.005, whose digits were all cleared, gives 0.01.
        while (k > 0 && d.digits[k - 1] == '9') {
            d.digits[k - 1] = '0';
            --k;
        }
        if (k == 0)
            d.digits.insert(d.digits.begin(), '1');
        else
            ++d.digits[k - 1];
    }
    normalize(d);
    return d;
}

std::optional<double> ExactDecimal::toDouble() const
{
    if (isZero())
        return 0.0;
    const int64_t top = topExponent();
    // These two bounds settle the extremes by exponent alone, before a text is built.
    if (top > 309)
        return std::nullopt;
    if (top < -400)
        return 0.0;
    // At most 15 digits keep the mantissa below 10^15, within doubleOf's range and far from
    // overflowing.
    if (digits.size() <= 15) {
        uint64_t mantissa = 0;
        for (const char c : digits)
            mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
        if (const auto fast = doubleOf(negative, mantissa, exponent))
            return fast;
    }
    std::string text = digits;
    text += 'e';
    text += std::to_string(exponent);
    double value = 0.0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec == std::errc::result_out_of_range) {
        // from_chars reports the same error for too large and too small and leaves value
        // unchanged, so the leading exponent tells the two apart.
        if (top >= 308)
            return std::nullopt;
        return 0.0; // below half the smallest subnormal
    }
    if (r.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    if (value == 0.0)
        return 0.0;
    // The text was built from the digits alone, so the sign is put on here.
    return negative ? -value : value;
}

std::string ExactDecimal::toFixedText(int decimals) const
{
    // Rounding leaves an exponent of at least -decimals, so this calls itself only once. It also
    // clears the sign of a value that rounds to zero.
    if (!isZero() && exponent < -decimals)
        return roundedToDecimals(decimals).toFixedText(decimals); // no digit below 10^-decimals then
    const int64_t top = topExponent();
    const auto count = static_cast<std::size_t>(isZero() ? 0 : digits.size());
    // Integer part: digits at exponents top..0, or "0".
    const std::size_t intDigits = isZero() || top < 0 ? 1 : static_cast<std::size_t>(top + 1);
    const std::size_t length =
        (negative ? 1 : 0) + intDigits + (decimals > 0 ? 1 + static_cast<std::size_t>(decimals) : 0);
    // Starting from all zeros, only stored digits need copying. For -0.05 at three decimals the 5
    // goes to the second fraction place of "-0.000", giving "-0.050".
    std::string out(length, '0');
    char* p = out.data();
    if (negative)
        *p++ = '-';
    if (!isZero() && top >= 0) {
        // The digits down to 10^0; zeros below the last digit are already there.
        const std::size_t integral = std::min(count, intDigits);
        std::copy_n(digits.data(), integral, p);
    }
    p += intDigits;
    if (decimals > 0) {
        *p++ = '.';
        if (!isZero() && exponent < 0) {
            // Fraction digits sit at 10^-1 .. 10^exponent; zeros above the leading digit stay.
            const std::size_t fractionDigits = static_cast<std::size_t>(-exponent);
            const std::size_t shown = std::min(count, fractionDigits);
            std::copy_n(digits.data() + (count - shown), shown, p + (fractionDigits - shown));
        }
    }
    return out;
}

ExactDecimal operator-(const ExactDecimal& a)
{
    ExactDecimal d = a;
    if (!d.isZero())
        d.negative = !d.negative;
    return d;
}

ExactDecimal operator+(const ExactDecimal& a, const ExactDecimal& b)
{
    if (a.isZero())
        return b;
    if (b.isZero())
        return a;
    const int order = compareMagnitude(a, b);
    // Subtracting the smaller magnitude from the larger leaves no borrow at the end, and the
    // result takes the larger one's sign.
    const ExactDecimal& big = order >= 0 ? a : b;
    const ExactDecimal& small = order >= 0 ? b : a;
    // A magnitude far beyond any double cannot be brought back into range by the other operand;
    // skipping the alignment keeps the work bounded for texts like 1E999999999.
    if (big.topExponent() > 1000 && big.topExponent() - small.topExponent() > 3000)
        return big;

    const int64_t low = std::min(a.exponent, b.exponent);
    const int64_t high = big.topExponent() + 1; // room for a carry
    std::string out(static_cast<std::size_t>(high - low + 1), '0');
    // out[k] holds the digit at 10^(high - k)
    const bool subtract = a.negative != b.negative;
    int carry = 0;
    // Works from the lowest place up, with carry serving as the borrow when subtracting. 12.5 -
    // 0.75 fills "01175" from 10^2 down to 10^-2, and normalize drops the leading 0.
    for (int64_t p = low; p <= high; ++p) {
        int v = subtract ? digitAt(big, p) - digitAt(small, p) - carry
                         : digitAt(big, p) + digitAt(small, p) + carry;
        if (v < 0) {
            v += 10;
            carry = 1;
        } else if (v >= 10) {
            v -= 10;
            carry = 1;
        } else {
            carry = 0;
        }
        out[static_cast<std::size_t>(high - p)] = static_cast<char>('0' + v);
    }
    ExactDecimal d;
    d.negative = big.negative;
    d.digits = std::move(out);
    d.exponent = low;
    normalize(d);
    return d;
}

std::optional<double> exactScaled(const ExactDecimal& value, const Scaling& scaling, double stored)
{
    // fromDouble needs a finite value; a stored value that is not used is not checked.
    if (scaling.storedSign != 0 && !std::isfinite(stored))
        return std::nullopt;
    ExactDecimal d = value.scaled(scaling.power);
    // Truncation comes before the addition, so the stored value keeps its fraction: 10.0015 at
    // power 3 is cut to 10001, and adding 2.5 gives 10003.5.
    if (scaling.truncate)
        d = d.truncated();
    if (scaling.storedSign != 0 && stored != 0.0) {
        const ExactDecimal s = ExactDecimal::fromDouble(stored);
        d = d + (scaling.storedSign < 0 ? -s : s);
    }
    return d.toDouble();
}

} // namespace prelvan

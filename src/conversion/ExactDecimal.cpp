#include "conversion/ExactDecimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace prelvan {

namespace {

// Doubles and their rounding midpoints have no digits below 10^-1075, so anything below this
// exponent only tells on which side of a midpoint a value lies.
constexpr int64_t kStickyExponent = -1200;
// Saturation for exponents written in a text; far beyond any double, far from int64 overflow.
constexpr int64_t kExponentLimit = 1'000'000'000'000LL;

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
    const int c = a.digits.compare(b.digits); // same leading exponent: digit strings compare in order
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Digit of |d| at 10^position.
int digitAt(const ExactDecimal& d, int64_t position)
{
    if (position < d.exponent || position > d.topExponent())
        return 0;
    return d.digits[static_cast<std::size_t>(d.topExponent() - position)] - '0';
}

} // namespace

std::optional<ExactDecimal> ExactDecimal::parse(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    ExactDecimal d;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        d.negative = text[i] == '-';
        ++i;
    }
    bool mantissa = false;
    int64_t fractionDigits = 0;
    const std::size_t intStart = i;
    while (i < n && text[i] >= '0' && text[i] <= '9')
        ++i;
    d.digits.assign(text.substr(intStart, i - intStart));
    mantissa = i > intStart;
    if (i < n && text[i] == '.') {
        mantissa = true;
        ++i;
        const std::size_t fracStart = i;
        while (i < n && text[i] >= '0' && text[i] <= '9')
            ++i;
        d.digits.append(text.substr(fracStart, i - fracStart));
        fractionDigits = static_cast<int64_t>(i - fracStart);
    }
    if (!mantissa)
        return std::nullopt;
    int64_t exp = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            expNegative = text[i] == '-';
            ++i;
        }
        const std::size_t expStart = i;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            exp = std::min(exp * 10 + (text[i] - '0'), kExponentLimit);
            ++i;
        }
        if (i == expStart)
            return std::nullopt;
        if (expNegative)
            exp = -exp;
    }
    while (i < n && text[i] == ' ')
        ++i;
    if (i != n)
        return std::nullopt;
    d.exponent = exp - fractionDigits;
    normalize(d);
    return d;
}

ExactDecimal ExactDecimal::fromDouble(double value)
{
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
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double magnitude = std::fabs(value);
    if (maxDigits < 1 || maxDigits > 15 || !(magnitude >= std::numeric_limits<double>::min()) ||
        !(magnitude < 1e15))
        return std::nullopt;
    // Four decimals first: scaled by 10^4 a value of fewer decimals still lands within a third of
    // its whole number, so one try settles it unless that number has too many digits.
    for (int decimals = 4; decimals >= 0; --decimals) {
        // Both operands of the division are exact, so it reads the decimal back correctly rounded.
        const double scaled = std::nearbyint(magnitude * kPowersOfTen[decimals]);
        if (scaled >= kPowersOfTen[maxDigits])
            continue;
        if (scaled / kPowersOfTen[decimals] != magnitude)
            return std::nullopt;
        auto whole = static_cast<uint64_t>(scaled); // exact: below 10^15
        ExactDecimal d;
        d.exponent = -decimals;
        while (whole % 10 == 0) {
            whole /= 10;
            ++d.exponent;
        }
        static constexpr char kPairs[] =
            "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
            "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
            "8081828384858687888990919293949596979899";
        char text[20];
        char* p = text + sizeof text;
        for (; whole >= 10; whole /= 100) {
            const auto pair = static_cast<std::size_t>(whole % 100) * 2;
            *--p = kPairs[pair + 1];
            *--p = kPairs[pair];
        }
        if (whole > 0)
            *--p = static_cast<char>('0' + whole);
        d.digits.assign(p, text + sizeof text);
        d.negative = value < 0;
        return d;
    }
    return std::nullopt;
}

ExactDecimal ExactDecimal::scaled(int power) const
{
    ExactDecimal d = *this;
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
    const int firstDropped = digitAt(d, -decimals - 1);
    if (drop >= static_cast<int64_t>(d.digits.size()))
        d.digits.clear();
    else
        d.digits.resize(d.digits.size() - static_cast<std::size_t>(drop));
    d.exponent = -decimals;
    if (firstDropped >= 5) {
        // Halves away from zero: the magnitude goes up by one unit of the last kept place.
        std::size_t k = d.digits.size();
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
    if (top > 309)
        return std::nullopt;
    if (top < -400)
        return 0.0;
    // Up to 15 digits and a power of ten up to 10^22 are both exact doubles, so one correctly
    // rounded multiplication or division gives the nearest double, as the full reading would.
    if (digits.size() <= 15 && exponent >= -22 && exponent <= 22) {
        static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        double mantissa = 0.0;
        for (const char c : digits)
            mantissa = mantissa * 10.0 + (c - '0');
        const double value =
            exponent >= 0 ? mantissa * kPowersOfTen[exponent] : mantissa / kPowersOfTen[-exponent];
        return negative ? -value : value;
    }
    std::string text = digits;
    text += 'e';
    text += std::to_string(exponent);
    double value = 0.0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec == std::errc::result_out_of_range) {
        if (top >= 308)
            return std::nullopt;
        return 0.0; // below half the smallest subnormal
    }
    if (r.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    if (value == 0.0)
        return 0.0;
    return negative ? -value : value;
}

std::string ExactDecimal::toFixedText(int decimals) const
{
    const ExactDecimal d = roundedToDecimals(decimals);
    std::string out;
    if (d.negative && !d.isZero())
        out += '-';
    // Integer part: digits at exponents top..0.
    if (d.isZero() || d.topExponent() < 0) {
        out += '0';
    } else if (d.exponent >= 0) {
        out += d.digits;
        out.append(static_cast<std::size_t>(d.exponent), '0');
    } else {
        out.append(d.digits, 0, static_cast<std::size_t>(d.topExponent() + 1));
    }
    if (decimals > 0) {
        out += '.';
        for (int64_t p = -1; p >= -decimals; --p)
            out += static_cast<char>('0' + digitAt(d, p));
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

namespace {

// d * 10^power when that is a whole number below 10^15 in magnitude.
std::optional<int64_t> wholeTimesPowerOfTen(const ExactDecimal& d, int64_t power)
{
    if (d.isZero())
        return 0;
    const int64_t zeros = d.exponent + power;
    if (zeros < 0 || static_cast<int64_t>(d.digits.size()) + zeros > 15)
        return std::nullopt;
    int64_t whole = 0;
    for (const char c : d.digits)
        whole = whole * 10 + (c - '0');
    for (int64_t k = 0; k < zeros; ++k)
        whole *= 10;
    return d.negative ? -whole : whole;
}

// value * 10^power + sign * stored, as the exact sum rounded once, when all of it can be counted
// in ten-thousandths: the sum is then a whole number below 2^53, and one correctly rounded
// division gives the double nearest to it. truncate drops the fraction of value * 10^power first.
std::optional<double> sumOfFewDecimals(const ExactDecimal& value, int power, bool truncate, double stored,
                                       int sign)
{
    constexpr int64_t kTenThousand = 10000;
    auto scaled = wholeTimesPowerOfTen(value, power + 4);
    if (!scaled)
        return std::nullopt;
    if (truncate)
        *scaled = *scaled / kTenThousand * kTenThousand; // toward zero
    int64_t storedScaled = 0;
    if (stored != 0.0) {
        const auto few = ExactDecimal::fewDecimalsOf(stored, 15);
        const auto whole = few ? wholeTimesPowerOfTen(*few, 4) : std::nullopt;
        if (!whole)
            return std::nullopt;
        storedScaled = *whole;
    }
    const int64_t sum = *scaled + sign * storedScaled;
    if (sum == 0)
        return 0.0;
    return static_cast<double>(sum) / static_cast<double>(kTenThousand);
}

} // namespace

std::optional<double> exactTimes1000(const ExactDecimal& value, bool truncate)
{
    const ExactDecimal d = value.scaled(3);
    return truncate ? d.truncated().toDouble() : d.toDouble();
}

std::optional<double> exactTimes1000Minus(const ExactDecimal& value, double stored)
{
    if (!std::isfinite(stored))
        return std::nullopt;
    if (const auto fast = sumOfFewDecimals(value, 3, false, stored, -1))
        return fast;
    return (value.scaled(3) + -ExactDecimal::fromDouble(stored)).toDouble();
}

std::optional<double> exactTimes1000TruncatedMinus(const ExactDecimal& value, double stored)
{
    if (!std::isfinite(stored))
        return std::nullopt;
    if (const auto fast = sumOfFewDecimals(value, 3, true, stored, -1))
        return fast;
    return (value.scaled(3).truncated() + -ExactDecimal::fromDouble(stored)).toDouble();
}

std::optional<double> exactDiv1000Plus(const ExactDecimal& value, double stored)
{
    if (!std::isfinite(stored))
        return std::nullopt;
    if (const auto fast = sumOfFewDecimals(value, -3, false, stored, 1))
        return fast;
    return (value.scaled(-3) + ExactDecimal::fromDouble(stored)).toDouble();
}

} // namespace prelvan

/*
 * Reads a number from the start of a text by two routes. The general one records the digit runs as
 * views into the caller's text, which must outlive the scan, and a second step folds them into a
 * mantissa and a power of ten. The short one does both in a single pass and returns false for what
 * it leaves to the general route. Both reduce a number alike: 1.50 comes out as mantissa 15 with
 * exponent -1.
 */
#include "conversion/internal/NumberScan.h"

#include "conversion/internal/DecimalDoubles.h"

namespace prelvan {

namespace {

// Independent of the locale and defined for negative char values, unlike std::isdigit.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Saturation for exponents written in a text; far beyond any double, far from int64 overflow.
constexpr int64_t kExponentLimit = 1'000'000'000'000LL;

} // namespace

// A text that starts with something else does not fail here: "abc" gives stop 0 and empty runs, so
// callers have to test for a missing mantissa themselves.
NumberScan scanNumberText(std::string_view t)
{
    NumberScan scan;
    const std::size_t n = t.size();
    std::size_t i = 0;
    while (i < n && t[i] == ' ')
        ++i;
    if (i < n && (t[i] == '+' || t[i] == '-')) {
        scan.negative = t[i] == '-';
        ++i;
    }
    if (i == n) {
        scan.stop = n;
        scan.failed = true;
        return scan;
    }
    const std::size_t integerStart = i;
    while (i < n && isDigit(t[i]))
        ++i;
    scan.integer = t.substr(integerStart, i - integerStart);
    if (i < n && t[i] == '.') {
        scan.point = true;
        // A point without digits after it is taken too: "5." gives an empty fraction and stop 2.
        const std::size_t fractionStart = ++i;
        while (i < n && isDigit(t[i]))
            ++i;
        scan.fraction = t.substr(fractionStart, i - fractionStart);
    }
    if (i < n && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (t[i] == '+' || t[i] == '-')) {
            negativeExponent = t[i] == '-';
            ++i;
        }
        if (i == n || !isDigit(t[i])) {
            scan.stop = i; // a digit is still required: fails here or just past the end
            scan.failed = true;
            return scan;
        }
        int64_t exponent = 0;
        while (i < n && isDigit(t[i])) {
            // Clamping at each digit keeps the product within int64, and the remaining digits are
            // still consumed, so stop lands behind the whole run.
            exponent = std::min(exponent * 10 + (t[i] - '0'), kExponentLimit);
            ++i;
        }
        scan.exponent = negativeExponent ? -exponent : exponent;
    }
    scan.stop = i;
    return scan;
}

namespace {

// Adds the digits from p on to mantissa (wrapping beyond 19 digits); returns where they end.
const char* takeDigits(const char* p, const char* end, uint64_t& mantissa)
{
    uint64_t m = mantissa;
    for (; p != end; ++p) {
        // Characters below '0' wrap to a huge unsigned value, so the one comparison with 9 rejects
        // both sides of the digit range.
        const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (digit > 9)
            break;
        m = m * 10 + digit;
    }
    mantissa = m;
    return p;
}

// scanPlainDigits' scan, in the one place both scanners take it from.
inline bool scanPlain(std::string_view t, PlainDigits& plain)
{
    const char* const begin = t.data();
    const char* const end = begin + t.size();
    const char* p = begin;
    while (p != end && *p == ' ')
        ++p;
    // Clears what an earlier scan left; when false is returned the fields may already be partly
    // filled.
    plain = PlainDigits{};
    if (p != end && (*p == '+' || *p == '-')) {
        plain.negative = *p == '-';
        ++p;
    }
    const char* const integerEnd = takeDigits(p, end, plain.mantissa);
    auto digitChars = static_cast<std::size_t>(integerEnd - p);
    p = integerEnd;
    bool point = false;
    if (p != end && *p == '.') {
        point = true;
        // The fraction continues the same mantissa: 12.34 takes it from 12 to 1234, with decimals
        // 2.
        const char* const fractionEnd = takeDigits(p + 1, end, plain.mantissa);
        plain.decimals = static_cast<int>(fractionEnd - (p + 1));
        digitChars += static_cast<std::size_t>(plain.decimals);
        p = fractionEnd;
    }
    // Leading zeros count here, so a 1 behind fifteen zeros goes to the general route. A mantissa
    // that wrapped is dropped by the same test.
    if ((digitChars == 0 && !point) || digitChars > 15 || (p != end && (*p == 'E' || *p == 'e')))
        return false;
    plain.stop = static_cast<std::size_t>(p - begin);
    return true;
}

} // namespace

bool scanPlainDigits(std::string_view t, PlainDigits& digits)
{
    return scanPlain(t, digits);
}

bool scanPlainNumber(std::string_view t, PlainNumber& plain)
{
    PlainDigits written;
    if (!scanPlain(t, written))
        return false;
    plain.stop = written.stop;
    plain.number = ShortDecimal{};
    uint64_t mantissa = written.mantissa;
    // Zero keeps the default decimal, without the written sign; the loop below would never end for
    // it.
    if (mantissa == 0)
        return true;
    int64_t exponent = -written.decimals;
    // 1500 becomes 15 with exponent 2; 2.50 goes from 250 and -2 to 25 and -1.
    while (mantissa % 10 == 0) {
        mantissa /= 10;
        ++exponent;
    }
    plain.number = ShortDecimal{written.negative, mantissa, exponent, digitCount(mantissa)};
    return true;
}

std::optional<NumberScan> scanValueText(std::string_view text)
{
    const NumberScan scan = scanNumberText(text);
    // "E5" scans without failing, so its missing mantissa is refused here. A lone point passes and
    // later reads as zero.
    if (scan.failed || (scan.integer.empty() && !scan.point))
        return std::nullopt;
    std::size_t end = scan.stop;
    while (end < text.size() && text[end] == ' ')
        ++end;
    if (end != text.size())
        return std::nullopt;
    return scan;
}

std::optional<ShortDecimal> shortDecimalOf(const NumberScan& scan)
{
    if (scan.failed || (scan.integer.empty() && !scan.point))
        return std::nullopt;
    // The significant digits: zeros at either end only move the exponent or vanish.
    std::string_view integer = scan.integer;
    std::string_view fraction = scan.fraction;
    // The digits are read as one whole number, so each fraction digit lowers the exponent: 12.5E3
    // gives 125 with 3 - 1 = 2.
    int64_t exponent = scan.exponent - static_cast<int64_t>(fraction.size());
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.remove_suffix(1);
        ++exponent;
    }
    // Zeros of the integer part are trailing only once the fraction is gone; in 100.5 they count.
    if (fraction.empty())
        while (!integer.empty() && integer.back() == '0') {
            integer.remove_suffix(1);
            ++exponent;
        }
    while (!integer.empty() && integer.front() == '0')
        integer.remove_prefix(1);
    // Likewise the fraction's first zeros are leading only when no integer digit is left: 0.05
    // keeps "5", and its exponent stays -2.
    if (integer.empty())
        while (!fraction.empty() && fraction.front() == '0')
            fraction.remove_prefix(1);
    const std::size_t digits = integer.size() + fraction.size();
    if (digits == 0)
        return ShortDecimal{};
    // Counted after trimming, so a 1 followed by twenty zeros is one digit and passes.
    if (digits > 15)
        return std::nullopt;
    ShortDecimal s;
    for (const char c : integer)
        s.mantissa = s.mantissa * 10 + static_cast<uint64_t>(c - '0');
    for (const char c : fraction)
        s.mantissa = s.mantissa * 10 + static_cast<uint64_t>(c - '0');
    s.negative = scan.negative;
    s.exponent = exponent;
    s.digits = static_cast<int>(digits);
    return s;
}

ValueRead valueRead(std::string_view text)
{
    const std::optional<NumberScan> read = scanValueText(text);
    // An empty decimal stands both for a text that is no number and for one with too many digits.
    return ValueRead{text, read ? shortDecimalOf(*read) : std::nullopt};
}

} // namespace prelvan

#include "conversion/NumberReading.h"

#include "conversion/ConversionError.h"
#include "conversion/internal/DecimalDoubles.h"
#include "conversion/internal/ExactDecimal.h"
#include "conversion/internal/NumberScan.h"

#include <cmath>
#include <string>

namespace prelvan {

namespace {

constexpr int64_t kTenThousand = CountedValue::kUnit;

// value * 10^power, optionally truncated toward zero, when one operation gives its double.
std::optional<double> shortScaled(const ShortDecimal& value, int power, bool truncate)
{
    const int64_t exponent = value.exponent + power;
    if (!truncate || exponent >= 0 || value.mantissa == 0)
        return doubleOf(value.negative, value.mantissa, exponent);
    const int64_t drop = -exponent;
    if (drop >= value.digits)
        return 0.0;
    return doubleOf(value.negative, value.mantissa / wholePowerOfTen(static_cast<int>(drop)), 0);
}

// d * 10^power when that is a whole number below 10^15 in magnitude.
std::optional<int64_t> wholeTimesPowerOfTen(const ShortDecimal& d, int64_t power)
{
    if (d.mantissa == 0)
        return 0;
    const int64_t zeros = d.exponent + power;
    if (zeros < 0 || d.digits + zeros > 15)
        return std::nullopt;
    const auto whole = static_cast<int64_t>(d.mantissa * wholePowerOfTen(static_cast<int>(zeros)));
    return d.negative ? -whole : whole;
}

// A value counted in ten-thousandths, truncated toward zero to whole units when asked, plus
// sign * stored counted the same way; nullopt when stored cannot be (it must stay below 10^15 in
// ten-thousandths as well).
std::optional<int64_t> plusStored(int64_t scaled, bool truncate, double stored, int sign)
{
    if (truncate)
        scaled = scaled / kTenThousand * kTenThousand; // toward zero
    if (stored == 0.0 || sign == 0)
        return scaled;
    const auto few = scaledWholeOf(stored, 15);
    if (!few)
        return std::nullopt;
    const uint64_t whole = few->whole * wholePowerOfTen(4 - few->decimals); // below 10^19
    if (whole >= 1'000'000'000'000'000ULL)
        return std::nullopt;
    const int64_t storedScaled = stored < 0 ? -static_cast<int64_t>(whole) : static_cast<int64_t>(whole);
    return scaled + sign * storedScaled;
}

// The double nearest to a sum counted in ten-thousandths (below 2^53 in magnitude).
double tenThousandthsValue(int64_t sum)
{
    // A whole count is its double exactly (below 2^53); only a fraction needs the division, which
    // rounds correctly.
    if (sum % kTenThousand == 0)
        return static_cast<double>(sum / kTenThousand);
    return static_cast<double>(sum) / static_cast<double>(kTenThousand);
}

// value * 10^power (truncated when asked) + sign * stored, counted in ten-thousandths when all of
// it can be: the sum is then a whole number below 2^53, and one correctly rounded division gives
// the double nearest to it.
bool countedScaled(const ShortDecimal& value, const Scaling& scaling, double stored, CountedValue& sum)
{
    const auto scaled = wholeTimesPowerOfTen(value, scaling.power + 4);
    const auto total =
        scaled ? plusStored(*scaled, scaling.truncate, stored, scaling.storedSign) : std::nullopt;
    if (!total)
        return false;
    sum = CountedValue{tenThousandthsValue(*total), *total};
    return true;
}

ExactDecimal exactValue(std::string_view text)
{
    auto value = ExactDecimal::parse(text);
    if (!value)
        throw ConversionError(std::string(text));
    return std::move(*value);
}

double resultOf(std::optional<double> result, std::string_view text)
{
    if (!result)
        throw ConversionError(std::string(text));
    return *result;
}

} // namespace

// the correctly rounded result, so which one served never shows.

double readValueText(std::string_view text)
{
    return readValueText(valueRead(text));
}

double readValueText(const ValueRead& value)
{
    if (const auto& s = value.number)
        if (const auto fast = doubleOf(s->negative, s->mantissa, s->exponent))
            return *fast;
    const auto parsed = ExactDecimal::parse(value.text);
    return resultOf(parsed ? parsed->toDouble() : std::nullopt, value.text);
}

double readValueText(const PlainDigits& value)
{
    // At most 15 digits and decimals: always the one-operation case, the same double as the short
    // decimal's, its trailing zeros taken off or not.
    return shortDoubleOf(value.negative, value.mantissa, -value.decimals);
}

CountedValue readScaled(std::string_view text, const Scaling& scaling, double stored)
{
    return readScaled(valueRead(text), scaling, stored);
}

CountedValue readScaled(const ValueRead& value, const Scaling& scaling, double stored)
{
    if (value.number) {
        if (CountedValue sum; countedScaled(*value.number, scaling, stored, sum))
            return sum;
        if (scaling.storedSign == 0 || stored == 0.0)
            if (const auto fast = shortScaled(*value.number, scaling.power, scaling.truncate))
                return CountedValue{*fast, std::nullopt};
    }
    return CountedValue{resultOf(exactScaled(exactValue(value.text), scaling, stored), value.text),
                        std::nullopt};
}

bool readScaled(const PlainDigits& value, const Scaling& scaling, double stored, CountedValue& sum)
{
    // The number in ten-thousandths is mantissa * 10^shift: whole when the digits shifted out are
    // zeros, and then countable below 10^15, as for its short decimal.
    const int shift = scaling.power + 4 - value.decimals;
    uint64_t magnitude = 0;
    if (shift >= 0) {
        if (shift > 15 || value.mantissa >= wholePowerOfTen(15 - shift))
            return false;
        magnitude = value.mantissa * wholePowerOfTen(shift);
    } else {
        if (shift < -15 || value.mantissa % wholePowerOfTen(-shift) != 0)
            return false;
        magnitude = value.mantissa / wholePowerOfTen(-shift);
    }
    const auto scaled = static_cast<int64_t>(magnitude);
    const auto total =
        plusStored(value.negative ? -scaled : scaled, scaling.truncate, stored, scaling.storedSign);
    if (!total)
        return false;
    sum.tenThousandths = *total;
    sum.value = tenThousandthsValue(*total);
    return true;
}

double checkedResult(double value, std::string_view valueText)
{
    if (!std::isfinite(value))
        throw ConversionError(std::string(valueText));
    return value;
}

} // namespace prelvan

#pragma once

#include "conversion/internal/NumberScan.h"

#include <QtTest>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

namespace prelvan {

// How far a number reaches in `text`, by the grammar's scan: 0 when the whole text is one number,
// otherwise the 1-based position of the first character that does not fit, or length + 1 when the
// text ends where something was still required. A mantissa needs no digits: "." and "-." are
// complete numbers; "", "  " and "+" fail at their end.
inline int32_t scanNumber(std::string_view text)
{
    const NumberScan scan = scanNumberText(text);
    if (scan.whole(text))
        return 0;
    return static_cast<int32_t>(std::min<std::size_t>(scan.stop, std::numeric_limits<int32_t>::max() - 1) +
                                1);
}

// A failure names the field that differs.
inline void compareDecimals(const ShortDecimal& actual, const ShortDecimal& expected)
{
    QCOMPARE(actual.negative, expected.negative);
    QCOMPARE(actual.mantissa, expected.mantissa);
    QCOMPARE(actual.exponent, expected.exponent);
    QCOMPARE(actual.digits, expected.digits);
}

} // namespace prelvan

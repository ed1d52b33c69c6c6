/*
 * Checks the texts written for doubles: general text, fixed text with three decimals, whole values
 * with a point, and shortest text. Tables cover ties, range limits, infinity and NaN, and a seeded
 * random test works out each expected fixed text from the exact binary value through ExactDecimal.
 * That expected text then serves twice, for formatFixed3 and for shortFixedValueText.
 * readValueText supplies random inputs and closes the round trip for the shortest text.
 */
#include "TestText.h"
#include "conversion/NumberReading.h"
#include "conversion/NumberWriting.h"
#include "conversion/internal/ExactDecimal.h"
#include "conversion/internal/ShortNumberText.h"

#include <QtTest>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>

using namespace prelvan;

class tst_NumberWriting : public QObject {
    Q_OBJECT
private slots:
    void fullFormats_data()
    {
        // Each row gives one double and both of its texts, so the two roundings, 15 significant
        // digits for general and twelve followed by three decimals for fixed3, can be compared
        // side by side.
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("general");
        QTest::addColumn<QByteArray>("fixed3");
        QTest::newRow("scientific keeps all digits")
            << 1.23456789012345e-7 << QByteArray("1.23456789012345E-7") << QByteArray("0.000");
        QTest::newRow("general 15 digits half away")
            << 0.5000000000000005 << QByteArray("0.500000000000001") << QByteArray("0.500");
        QTest::newRow("general 15 significant digits")
            << 3.14159265358979312 << QByteArray("3.14159265358979") << QByteArray("3.142");
        QTest::newRow("subnormal") << 5e-324 << QByteArray("4.94065645841247E-324") << QByteArray("0.000");
        QTest::newRow("general exact tie goes away from zero")
            << 1000000000000025.0 << QByteArray("1.00000000000003E15") << QByteArray("1000000000000000.000");
        // The sixteenth digit is an exact 5 after a 0. Rounding to even would keep that 0, so the
        // final 1 shows that ties move away from zero for negative values too.
        QTest::newRow("general exact negative tie")
            << -1000000000000005.0 << QByteArray("-1.00000000000001E15")
            << QByteArray("-1000000000000000.000");
        // .25 has an exact binary form, so this is a true tie: the fifteenth digit goes from 2 to
        // 3.
        QTest::newRow("general exact fractional tie")
            << 10000000000000.25 << QByteArray("10000000000000.3") << QByteArray("10000000000000.000");
        QTest::newRow("large fixed text")
            << 1e20 << QByteArray("1E20") << QByteArray("100000000000000000000.000");
        // The value has 309 whole digits: the first twelve are kept and the other 297 are written
        // as zeros.
        QTest::newRow("largest double")
            << std::numeric_limits<double>::max() << QByteArray("1.79769313486232E308")
            << QByteArray("179769313486" + QByteArray(297, '0') + ".000");
        QTest::newRow("negative rounding to zero") << -0.0004 << QByteArray("-0.0004") << QByteArray("0.000");
        // Infinity and NaN have no digits to round, and both formats answer with the same word.
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QByteArray("INF")
                                  << QByteArray("INF");
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << QByteArray("NAN")
                             << QByteArray("NAN");
    }
    void fullFormats()
    {
        QFETCH(double, value);
        QFETCH(QByteArray, general);
        QFETCH(QByteArray, fixed3);
        QCOMPARE_TEXT(formatGeneral(value), str(general));
        QCOMPARE_TEXT(formatFixed3(value), str(fixed3));
    }

    // Values next to a decimal of few decimals, as values read and the double sums of two are, a few
    // units in the last place either way: the fixed text is that of the exact binary value, rounded
    // to twelve significant digits and then to three decimals, and the short writer, where it
    // answers, writes it without its trailing zeros.
    void fixedTextNextToShortDecimals()
    {
        // With a fixed seed the 20000 values are the same on each run.
        std::mt19937 random(7);
        auto shortDecimal = [&] {
            const int decimals = static_cast<int>(random() % 5);
            // The subtraction centres the range on zero, so both signs are tested.
            const auto whole = static_cast<long long>(random() % 2'000'000'000ULL) - 1'000'000'000LL;
            return prelvan::readValueText(std::to_string(whole)) /
                   std::pow(10.0, decimals + 3 * (random() % 2));
        };
        // Room for 800 decimals plus sign, first digit, point and exponent, 808 characters at
        // most.
        char exact[900];
        for (int round = 0; round < 20000; ++round) {
            double value = shortDecimal();
            if (random() % 2)
                value += shortDecimal();
            // Takes zero to three steps to neighbouring doubles, so values fall just beside a
            // short decimal, where a shortcut could round the wrong way.
            for (int steps = static_cast<int>(random() % 7) - 3; steps != 0; steps += steps < 0 ? 1 : -1)
                value = std::nextafter(value, steps < 0 ? -INFINITY : INFINITY);
            const auto written =
                std::to_chars(exact, exact + sizeof exact, value, std::chars_format::scientific, 800);
            const auto decimal = ExactDecimal::parse(std::string_view(exact, written.ptr - exact));
            QVERIFY(decimal);
            // Twelve significant digits mean 11 - topExponent() decimals: 9 for 123.45678, 14 for
            // 0.0015. This rounding must come before the one to three decimals, as the order can
            // change the last digit.
            const std::string expected =
                decimal->isZero() ? "0.000"
                                  : decimal->roundedToDecimals(static_cast<int>(11 - decimal->topExponent()))
                                        .roundedToDecimals(3)
                                        .toFixedText(3);
            QCOMPARE_TEXT(formatFixed3(value), expected);
            // A declined value is skipped. The cut removes zeros but stops at the point, so 7.000
            // is expected as 7. with the point kept.
            if (NumberChars text; shortFixedValueText(value, text) && value != 0.0)
                QCOMPARE_TEXT(std::string(text.view()),
                              expected.substr(0, expected.find_last_not_of('0') + 1));
            if (QTest::currentTestFailed())
                return;
        }
    }

    void EnsureDecimalPoint()
    {
        QCOMPARE(prelvan::EnsureDecimalPoint("100"), std::string("100."));
        QCOMPARE(prelvan::EnsureDecimalPoint("1.5"), std::string("1.5"));
        QCOMPARE(prelvan::EnsureDecimalPoint("1234567890"), std::string("1234567890."));
        // Whole values gain a point except zero, and 12.3456 keeps its fourth decimal.
        QCOMPARE(pointedWholeText(0.0), std::string("0"));
        QCOMPARE(pointedWholeText(100.0), std::string("100."));
        QCOMPARE(pointedWholeText(12.3456), std::string("12.3456"));
        QCOMPARE(pointedWholeText(1234567890.0), std::string("1234567890."));
    }

    // A computed value enters a step that reads value texts as the shortest text of its double, which
    // reads back as the same double.
    void shortestTextReadsBack()
    {
        QCOMPARE_TEXT(shortestText(5000.0), "5000");
        // The sign of negative zero is dropped, in line with what readValueText returns for -0.
        QCOMPARE_TEXT(shortestText(-0.0), "0");
        QCOMPARE_TEXT(shortestText(0.1), "0.1");
        for (const double value : {7.0710678118654755, -1e22, 3e-7, 1.7e308})
            QCOMPARE(prelvan::readValueText(shortestText(value)), value);
    }
};

// The generated moc code needs the full class definition, so it is included last.
QTEST_APPLESS_MAIN(tst_NumberWriting)
#include "tst_NumberWriting.moc"

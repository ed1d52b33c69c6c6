/*
 * Checks number text in both directions: scanning and reading it into doubles, then writing
 * doubles as general, fixed, pointed and shortest text. Tables of edge cases state the expected
 * texts directly, while two seeded random tests compare the quick routes, scanPlainNumber and
 * shortFixedValueText, with results worked out by the general scan or by exact decimal arithmetic.
 * The quick routes may decline a value, so their answers are compared only where they give one.
 * Some writing tests also depend on readValueText, to make their inputs or to read the written
 * text back.
 */
#include "NumberGrammar.h"
#include "TestText.h"
#include "conversion/ConversionError.h"
#include "conversion/NumberTextInternal.h"

#include <QtTest>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>

using namespace prelvan;

class tst_NumberText : public QObject {
    Q_OBJECT
private slots:
    void scanNumber_data()
    {
        // The expected result is 0 for a complete number and otherwise counts characters from 1 up
        // to the one that stops the scan. A text that breaks off early is reported one past its
        // last character.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("fail");
        QTest::newRow("integer") << QByteArray("12") << 0;
        QTest::newRow("lone point is a number") << QByteArray(".") << 0;
        QTest::newRow("signed point") << QByteArray("-.") << 0;
        QTest::newRow("blanks then number") << QByteArray("  +1.5e-3") << 0;
        QTest::newRow("exponent without sign") << QByteArray("1E5") << 0;
        QTest::newRow("empty fails past end") << QByteArray("") << 1;
        // The three blanks are skipped and the text ends where a number should begin, which gives
        // position 4.
        QTest::newRow("blanks only fail past end") << QByteArray("   ") << 4;
        QTest::newRow("lone sign fails past end") << QByteArray("+") << 2;
        QTest::newRow("stops at next letter") << QByteArray("10.5Y3") << 5;
        QTest::newRow("trailing blank stops it") << QByteArray("10 ") << 3;
        // Once an E is read a digit must follow, so 1E fails at 3. A sign after the E moves the
        // missing digit one place on, and 1e- fails at 4.
        QTest::newRow("exponent needs digit at end") << QByteArray("1E") << 3;
        QTest::newRow("exponent sign needs digit") << QByteArray("1e-") << 4;
        QTest::newRow("exponent digit missing mid-text") << QByteArray("1Ex") << 3;
        // The first point is character 2 and is accepted; the second is character 4 and stops the
        // scan.
        QTest::newRow("second point") << QByteArray("1.2.3") << 4;
        QTest::newRow("sign after blanks then letter") << QByteArray(" -G") << 3;
        QTest::newRow("letter first") << QByteArray("G1") << 1;
    }
    void scanNumber()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, fail);
        // Without the prefix the name would mean this test slot and not the function under test.
        QCOMPARE(prelvan::scanNumber(str(text)), fail);
    }

    // The one-pass scan agrees with the grammar's scan on every text it takes, and takes every
    // common number: random texts of digits, points, signs, blanks and exponent marks, long enough
    // for the eight-at-a-time reads and cut short at every length.
    void plainScanAgreesWithTheGrammar()
    {
        std::mt19937 random(11);
        // Forty of the 48 characters are digits, so long digit runs are common while the other
        // characters still turn up in many texts.
        const std::string_view alphabet = "0123456789012345678901234567890123456789..-+ EXx";
        for (int round = 0; round < 20000; ++round) {
            std::string text;
            // Lengths run from 0 to 24, enough to pass the 15-digit limit on the mantissa checked
            // below.
            const int length = static_cast<int>(random() % 25);
            for (int k = 0; k < length; ++k)
                text += alphabet[random() % alphabet.size()];
            for (std::size_t cut = 0; cut <= text.size(); ++cut) {
                const std::string_view t = std::string_view(text).substr(0, cut);
                const NumberScan scan = scanNumberText(t);
                const std::optional<ShortDecimal> expected = shortDecimalOf(scan);
                PlainNumber plain;
                const bool taken = scanPlainNumber(t, plain);
                // Looking one character beyond the accepted part also catches an E at which the
                // scan stopped, since that too is a reason for scanPlainNumber to decline.
                const bool exponent =
                    t.substr(0, scan.stop + 1).find_first_of("Ee") != std::string_view::npos;
                if (!taken) {
                    // Left to the general route: an exponent, a failed scan or a long mantissa.
                    QVERIFY2(!expected || exponent || scan.integer.size() + scan.fraction.size() > 15,
                             text.c_str());
                    continue;
                }
                // A text the plain scan takes must have a short decimal by the grammar as well.
                // This check also has to come before *expected, which may not be read when the
                // optional is empty.
                QVERIFY2(expected, text.c_str());
                QCOMPARE(plain.stop, scan.stop);
                compareDecimals(plain.number, *expected);
                // compareDecimals cannot end this slot when a check inside it fails; without this
                // test the loop would go on after the first mismatch.
                if (QTest::currentTestFailed())
                    return;
            }
        }
    }

    void readValueText_data()
    {
        QTest::addColumn<QByteArray>("text");
        // ok tells whether a double or a ConversionError is expected; value counts only when ok is
        // true.
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("ten-character value text") << QByteArray("10.5      ") << true << 10.5;
        QTest::newRow("blanks both sides") << QByteArray("  -3  ") << true << -3.0;
        QTest::newRow("lone point") << QByteArray(".") << true << 0.0;
        QTest::newRow("point and fraction") << QByteArray(".25") << true << 0.25;
        QTest::newRow("exponent") << QByteArray("2E-5") << true << 2e-5;
        QTest::newRow("long digit string rounds once")
            << QByteArray("0.1000000000000000055511151231257827") << true << 0.1;
        // The two ends of the range differ: a number too small for a double reads as 0, while one
        // too large, such as 9E999 below, is an error.
        QTest::newRow("below double range reads zero") << QByteArray("1E-999") << true << 0.0;
        QTest::newRow("subnormal kept") << QByteArray("5e-324") << true << 5e-324;
        QTest::newRow("lone sign") << QByteArray("-") << false << 0.0;
        QTest::newRow("blank text") << QByteArray("          ") << false << 0.0;
        QTest::newRow("empty") << QByteArray("") << false << 0.0;
        QTest::newRow("exponent without digits") << QByteArray("1E") << false << 0.0;
        QTest::newRow("exponent alone") << QByteArray("E5") << false << 0.0;
        // Blanks may surround a number but not divide it.
        QTest::newRow("inner blank") << QByteArray("1 2") << false << 0.0;
        QTest::newRow("beyond double range") << QByteArray("9E999") << false << 0.0;
        // The largest double is about 1.7977E308, so this text has an ordinary exponent and still
        // does not fit.
        QTest::newRow("just beyond largest double") << QByteArray("1.8E308") << false << 0.0;
        QTest::newRow("huge exponent saturates") << QByteArray("1E99999999999999999999999") << false << 0.0;
    }
    void readValueText()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        try {
            const double v = prelvan::readValueText(str(text));
            QVERIFY(ok);
            QCOMPARE(v, value);
            // The condition fails only for -0.0, which the comparison above accepts as equal to
            // 0.0.
            QVERIFY(!std::signbit(v) || v != 0.0);
        } catch (const ConversionError& e) {
            QVERIFY2(!ok, e.what());
            // The error must carry the text exactly as passed in, blanks included, as the row of
            // ten blanks shows.
            QCOMPARE_TEXT(e.valueText(), str(text));
        }
    }

    void negativeZeroReadsAsZero()
    {
        QVERIFY(!std::signbit(prelvan::readValueText("-0")));
        // The value is too small for a double and becomes zero on reading, so the minus must be
        // dropped after the conversion as well as for a written -0.
        QVERIFY(!std::signbit(prelvan::readValueText("-1E-999")));
    }

    void fullFormats_data()
    {
        QTest::addColumn<double>("value");
        // general expects at most 15 significant digits without trailing zeros. fixed3 expects
        // three decimals, with digits beyond the twelfth significant one already rounded away.
        QTest::addColumn<QByteArray>("general");
        QTest::addColumn<QByteArray>("fixed3");
        QTest::newRow("scientific keeps all digits")
            << 1.23456789012345e-7 << QByteArray("1.23456789012345E-7") << QByteArray("0.000");
        QTest::newRow("general 15 digits half away")
            << 0.5000000000000005 << QByteArray("0.500000000000001") << QByteArray("0.500");
        QTest::newRow("general 15 significant digits")
            << 3.14159265358979312 << QByteArray("3.14159265358979") << QByteArray("3.142");
        QTest::newRow("subnormal") << 5e-324 << QByteArray("4.94065645841247E-324") << QByteArray("0.000");
        // The value has 16 digits, 1.000000000000025E15, so the fifteenth place is an exact tie.
        // Rounding to even would leave the 2; away from zero gives 3. The fixed text keeps twelve
        // digits, and the final 25 disappears.
        QTest::newRow("general exact tie goes away from zero")
            << 1000000000000025.0 << QByteArray("1.00000000000003E15") << QByteArray("1000000000000000.000");
        QTest::newRow("general exact negative tie")
            << -1000000000000005.0 << QByteArray("-1.00000000000001E15")
            << QByteArray("-1000000000000000.000");
        // Fourteen whole digits leave room for one decimal, and .25 is exact in binary, so this
        // tie gives .3 where rounding to even would give .2.
        QTest::newRow("general exact fractional tie")
            << 10000000000000.25 << QByteArray("10000000000000.3") << QByteArray("10000000000000.000");
        QTest::newRow("large fixed text")
            << 1e20 << QByteArray("1E20") << QByteArray("100000000000000000000.000");
        // Twelve digits are kept and 297 zeros fill the rest of the 309 whole digits.
        QTest::newRow("largest double")
            << std::numeric_limits<double>::max() << QByteArray("1.79769313486232E308")
            << QByteArray("179769313486" + QByteArray(297, '0') + ".000");
        // The fixed text loses its minus sign once the value rounds to zero; the general text
        // still shows the value and its sign.
        QTest::newRow("negative rounding to zero") << -0.0004 << QByteArray("-0.0004") << QByteArray("0.000");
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
        std::mt19937 random(7);
        auto shortDecimal = [&] {
            // A whole number from -1000000000 to 999999999 is divided by a power of ten from 10^0
            // to 10^7. For example 12345678 with two decimals and the extra three becomes
            // 123.45678.
            const int decimals = static_cast<int>(random() % 5);
            const auto whole = static_cast<long long>(random() % 2'000'000'000ULL) - 1'000'000'000LL;
            return prelvan::readValueText(std::to_string(whole)) /
                   std::pow(10.0, decimals + 3 * (random() % 2));
        };
        // Sign, first digit, point, 800 decimals and an exponent of up to five characters come to
        // 808, which fits.
        char exact[900];
        for (int round = 0; round < 20000; ++round) {
            double value = shortDecimal();
            if (random() % 2)
                value += shortDecimal();
            // Moves the value by up to three neighbouring doubles, down for negative steps and up
            // for positive ones; the counter runs towards zero from either side.
            for (int steps = static_cast<int>(random() % 7) - 3; steps != 0; steps += steps < 0 ? 1 : -1)
                value = std::nextafter(value, steps < 0 ? -INFINITY : INFINITY);
            // A double has at most 767 significant digits, so 800 decimals in scientific form give
            // its exact value with no rounding.
            const auto written =
                std::to_chars(exact, exact + sizeof exact, value, std::chars_format::scientific, 800);
            const auto decimal = ExactDecimal::parse(std::string_view(exact, written.ptr - exact));
            QVERIFY(decimal);
            // A leading digit at 10^2 needs 11 - 2 = 9 decimals to keep twelve significant digits.
            // The two roundings cannot be merged: 0.0014999999999999 first becomes 0.0015 and then
            // 0.002, while one rounding to three decimals gives 0.001. Zero has no leading digit
            // to count from and is handled apart.
            const std::string expected =
                decimal->isZero() ? "0.000"
                                  : decimal->roundedToDecimals(static_cast<int>(11 - decimal->topExponent()))
                                        .roundedToDecimals(3)
                                        .toFixedText(3);
            QCOMPARE_TEXT(formatFixed3(value), expected);
            // The short writer may decline by returning false. Cutting the zeros keeps the point,
            // so 12.500 becomes 12.5 and 100.000 becomes 100. with its point; an exact zero is
            // left out of this comparison.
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
        // Zero is the exception that gets no point, while other whole values do. A value with
        // decimals passes through without rounding to three places.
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
        QCOMPARE_TEXT(shortestText(-0.0), "0");
        QCOMPARE_TEXT(shortestText(0.1), "0.1");
        // Covers 17 significant digits, a large negative value, a small one and one close to the
        // top of the double range.
        for (const double value : {7.0710678118654755, -1e22, 3e-7, 1.7e308})
            QCOMPARE(prelvan::readValueText(shortestText(value)), value);
    }
};

// Needs no application object; the moc output follows because the class lives in this source file.
QTEST_APPLESS_MAIN(tst_NumberText)
#include "tst_NumberText.moc"

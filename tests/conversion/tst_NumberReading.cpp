/*
 * Checks how number text is scanned and how it is read into a double. Fixed rows give scanNumber
 * and readValueText texts at the edges of the grammar, and a seeded random test holds
 * scanPlainNumber against scanNumberText followed by shortDecimalOf. Qt Test runs a slot once for
 * each row of the slot with the same name plus _data, so column names and types must match the
 * QFETCH calls. The tests share no state and can run in any order.
 */
#include "NumberGrammar.h"
#include "TestText.h"
#include "conversion/ConversionError.h"
#include "conversion/NumberReading.h"
#include "conversion/internal/NumberScan.h"

#include <QtTest>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>

using namespace prelvan;

class tst_NumberReading : public QObject {
    Q_OBJECT
private slots:
    void scanNumber_data()
    {
        // fail is 0 when the whole text is a number, otherwise the one-based position of the
        // character that stops the scan. A text that ends too early gives one past its end: "1e-"
        // has three characters and yields 4.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("fail");
        QTest::newRow("integer") << QByteArray("12") << 0;
        QTest::newRow("lone point is a number") << QByteArray(".") << 0;
        QTest::newRow("signed point") << QByteArray("-.") << 0;
        QTest::newRow("blanks then number") << QByteArray("  +1.5e-3") << 0;
        QTest::newRow("exponent without sign") << QByteArray("1E5") << 0;
        QTest::newRow("empty fails past end") << QByteArray("") << 1;
        QTest::newRow("blanks only fail past end") << QByteArray("   ") << 4;
        QTest::newRow("lone sign fails past end") << QByteArray("+") << 2;
        QTest::newRow("stops at next letter") << QByteArray("10.5Y3") << 5;
        // Leading blanks are skipped but a trailing blank is not part of a number, so the blank at
        // position 3 is reported.
        QTest::newRow("trailing blank stops it") << QByteArray("10 ") << 3;
        QTest::newRow("exponent needs digit at end") << QByteArray("1E") << 3;
        QTest::newRow("exponent sign needs digit") << QByteArray("1e-") << 4;
        QTest::newRow("exponent digit missing mid-text") << QByteArray("1Ex") << 3;
        QTest::newRow("second point") << QByteArray("1.2.3") << 4;
        QTest::newRow("sign after blanks then letter") << QByteArray(" -G") << 3;
        QTest::newRow("letter first") << QByteArray("G1") << 1;
    }
    void scanNumber()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, fail);
        // The prefix is required: inside the class the plain name finds this slot, which hides the
        // library function.
        QCOMPARE(prelvan::scanNumber(str(text)), fail);
    }

    // The one-pass scan agrees with the grammar's scan on every text it takes, and takes every
    // common number: random texts of digits, points, signs, blanks and exponent marks, long enough
    // for the eight-at-a-time reads and cut short at every length.
    void plainScanAgreesWithTheGrammar()
    {
        // The fixed seed repeats the same texts on each run, so a failure can be reproduced.
        std::mt19937 random(11);
        const std::string_view alphabet = "0123456789012345678901234567890123456789..-+ EXx";
        for (int round = 0; round < 20000; ++round) {
            std::string text;
            const int length = static_cast<int>(random() % 25);
            for (int k = 0; k < length; ++k)
                text += alphabet[random() % alphabet.size()];
            // Cut 0 tests the empty text, and <= includes the uncut one.
            for (std::size_t cut = 0; cut <= text.size(); ++cut) {
                const std::string_view t = std::string_view(text).substr(0, cut);
                const NumberScan scan = scanNumberText(t);
                const std::optional<ShortDecimal> expected = shortDecimalOf(scan);
                PlainNumber plain;
                const bool taken = scanPlainNumber(t, plain);
                // The extra character takes in the one the scan stopped at, so an E right at the
                // stop also counts as an exponent. substr shortens the length itself when the scan
                // reached the end.
                const bool exponent =
                    t.substr(0, scan.stop + 1).find_first_of("Ee") != std::string_view::npos;
                if (!taken) {
                    // Left to the general route: an exponent, a failed scan or a long mantissa.
                    QVERIFY2(!expected || exponent || scan.integer.size() + scan.fraction.size() > 15,
                             text.c_str());
                    continue;
                }
                QVERIFY2(expected, text.c_str());
                QCOMPARE(plain.stop, scan.stop);
                compareDecimals(plain.number, *expected);
                // A QCOMPARE that fails inside a called helper returns from that helper only, so
                // the loop has to look for the failure itself.
                if (QTest::currentTestFailed())
                    return;
            }
        }
    }

    void readValueText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ok");
        // Rows with ok false carry 0.0 only to fill the column; the error branch does not look at
        // it.
        QTest::addColumn<double>("value");
        QTest::newRow("ten-character value text") << QByteArray("10.5      ") << true << 10.5;
        QTest::newRow("blanks both sides") << QByteArray("  -3  ") << true << -3.0;
        QTest::newRow("lone point") << QByteArray(".") << true << 0.0;
        QTest::newRow("point and fraction") << QByteArray(".25") << true << 0.25;
        QTest::newRow("exponent") << QByteArray("2E-5") << true << 2e-5;
        // These are the leading digits of the exact value of the double nearest to 0.1.
        QTest::newRow("long digit string rounds once")
            << QByteArray("0.1000000000000000055511151231257827") << true << 0.1;
        QTest::newRow("below double range reads zero") << QByteArray("1E-999") << true << 0.0;
        QTest::newRow("subnormal kept") << QByteArray("5e-324") << true << 5e-324;
        QTest::newRow("lone sign") << QByteArray("-") << false << 0.0;
        QTest::newRow("blank text") << QByteArray("          ") << false << 0.0;
        QTest::newRow("empty") << QByteArray("") << false << 0.0;
        QTest::newRow("exponent without digits") << QByteArray("1E") << false << 0.0;
        QTest::newRow("exponent alone") << QByteArray("E5") << false << 0.0;
        QTest::newRow("inner blank") << QByteArray("1 2") << false << 0.0;
        QTest::newRow("beyond double range") << QByteArray("9E999") << false << 0.0;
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
            // Reaching this line means nothing was thrown, so a row that expects an error fails
            // here.
            QVERIFY(ok);
            QCOMPARE(v, value);
            // -0.0 and 0.0 compare equal, so the QCOMPARE above cannot see a wrong sign on zero.
            QVERIFY(!std::signbit(v) || v != 0.0);
        } catch (const ConversionError& e) {
            QVERIFY2(!ok, e.what());
            QCOMPARE_TEXT(e.valueText(), str(text));
        }
    }

    void negativeZeroReadsAsZero()
    {
        QVERIFY(!std::signbit(prelvan::readValueText("-0")));
        QVERIFY(!std::signbit(prelvan::readValueText("-1E-999")));
    }
};

// The class is defined in a source file, so its moc output has to be included after it for the
// tests to link.
QTEST_APPLESS_MAIN(tst_NumberReading)
#include "tst_NumberReading.moc"

/*
 * Checks that decimal text can be scaled by a power of ten, optionally truncated, and combined
 * with a stored double without binary rounding errors creeping in. Each row names an operation,
 * which the test turns into a Scaling; the text is parsed first and exactScaled then does the
 * arithmetic. A result too large for a double must come back empty, while one too small must come
 * back as a plain zero.
 */
#include "TestText.h"
#include "conversion/internal/ExactDecimal.h"

#include <QtTest>

#include <cmath>
#include <optional>

using namespace prelvan;

class tst_ExactDecimal : public QObject {
    Q_OBJECT
private slots:
    void exactArithmetic_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<double>("stored");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("result");
        QTest::newRow("scaling has no binary error")
            << QByteArray("10.001") << "x1000" << 0.0 << true << 10001.0;
        // A product of doubles could fall just below 1001, and truncating it would then give 1000;
        // the decimal digits leave no such gap.
        QTest::newRow("1.001 is 1001, never 1000") << QByteArray("1.001") << "trunc" << 0.0 << true << 1001.0;
        QTest::newRow("truncates toward zero") << QByteArray("12.3456") << "trunc" << 0.0 << true << 12345.0;
        QTest::newRow("negative truncates toward zero")
            << QByteArray("-12.3456") << "trunc" << 0.0 << true << -12345.0;
        QTest::newRow("negative truncated to zero") << QByteArray("-0.0004") << "trunc" << 0.0 << true << 0.0;
        QTest::newRow("untruncated keeps fraction") << QByteArray("0.0004") << "x1000" << 0.0 << true << 0.4;
        QTest::newRow("same point gives exact zero") << QByteArray("0.1") << "x1000-" << 100.0 << true << 0.0;
        QTest::newRow("increment of one thousandth")
            << QByteArray("10.001") << "x1000-" << 10000.0 << true << 1.0;
        QTest::newRow("stored value with long binary tail")
            << QByteArray("0.3") << "x1000-" << 0.1 * 1000 << true << 200.0;
        QTest::newRow("truncated before the stored value is taken off")
            << QByteArray("1.0009") << "trunc-" << 1000.0 << true << 0.0;
        // The order shows here: -0.9 is truncated to 0 first, and 0 - (-5) is 5. Taking the stored
        // value off first would give 4.1 and then 4.
        QTest::newRow("truncated toward zero, then the stored value")
            << QByteArray("-0.0009") << "trunc-" << -5.0 << true << 5.0;
        // Only the scaled text is truncated, 10001.9 to 10001. The stored 0.1 keeps its fraction,
        // so the result is 10000.9.
        QTest::newRow("truncated against a stored fraction")
            << QByteArray("10.0019") << "trunc-" << 0.1 << true << 10000.9;
        QTest::newRow("truncated beyond double") << QByteArray("1E306") << "trunc-" << 1.0 << false << 0.0;
        QTest::newRow("thousandths back to units") << QByteArray("5000") << "/1000+" << 10.0 << true << 15.0;
        QTest::newRow("sum rounded once") << QByteArray("1") << "/1000+" << 0.1 << true << 0.101;
        QTest::newRow("value beyond double after scaling")
            << QByteArray("1E306") << "x1000" << 0.0 << false << 0.0;
        QTest::newRow("huge exponent against stored")
            << QByteArray("1E999999999") << "x1000-" << 5.0 << false << 0.0;
        QTest::newRow("tiny value against stored")
            << QByteArray("1E-99999") << "/1000+" << 5.0 << true << 5.0;
        QTest::newRow("tiny value alone") << QByteArray("-1E-99999") << "x1000" << 0.0 << true << 0.0;
        // 1.7E311 is no valid double itself, but divided by 1000 it is. Only the sum of the two,
        // 3.4E308, passes the limit of about 1.8E308.
        QTest::newRow("sum beyond double") << QByteArray("1.7E311") << "/1000+" << 1.7e308 << false << 0.0;
    }
    void exactArithmetic()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, operation);
        QFETCH(double, stored);
        QFETCH(bool, ok);
        QFETCH(double, result);
        const auto value = ExactDecimal::parse(str(text));
        // Parsing has to succeed in every row, even for 1E999999999; the range is judged later, by
        // exactScaled.
        QVERIFY(value);
        // The three values are the power of ten, whether to truncate, and the sign with which the
        // stored value is added, 0 leaving it out. Any name not listed ends up as "/1000+", so a
        // new operation needs its own branch.
        const Scaling scaling = operation == "x1000"    ? Scaling{3, false, 0}
                                : operation == "trunc"  ? Scaling{3, true, 0}
                                : operation == "x1000-" ? Scaling{3, false, -1}
                                : operation == "trunc-" ? Scaling{3, true, -1}
                                                        : Scaling{-3, false, 1};
        const std::optional<double> r = exactScaled(*value, scaling, stored);
        QCOMPARE(r.has_value(), ok);
        // Rows that expect no value still fill the result column with 0.0, which is not looked at.
        if (ok) {
            QCOMPARE(*r, result);
            // A zero compares equal to a negative zero, so the sign bit is checked separately;
            // otherwise -0.0004 truncated could pass as -0.
            QVERIFY(!std::signbit(*r) || *r != 0.0);
        }
    }
};

QTEST_APPLESS_MAIN(tst_ExactDecimal)
#include "tst_ExactDecimal.moc"

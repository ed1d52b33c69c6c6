#include "conversion/ConversionError.h"
#include "conversion/MotionHelpers.h"
#include "conversion/NumberTextInternal.h"

#include "TestLines.h"
#include "TestText.h"

#include <cmath>

using namespace prelvan;

class tst_MotionHelpers : public QObject {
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
        QTest::newRow("truncated toward zero, then the stored value")
            << QByteArray("-0.0009") << "trunc-" << -5.0 << true << 5.0;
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
        QVERIFY(value);
        std::optional<double> r;
        if (operation == "x1000")
            r = exactTimes1000(*value, false);
        else if (operation == "trunc")
            r = exactTimes1000(*value, true);
        else if (operation == "x1000-")
            r = exactTimes1000Minus(*value, stored);
        else if (operation == "trunc-")
            r = exactTimes1000TruncatedMinus(*value, stored);
        else
            r = exactDiv1000Plus(*value, stored);
        QCOMPARE(r.has_value(), ok);
        if (ok) {
            QCOMPARE(*r, result);
            QVERIFY(!std::signbit(*r) || *r != 0.0);
        }
    }

    void ResolveArcSigns_data()
    {
        QTest::addColumn<QByteArray>("next");
        QTest::addColumn<double>("i");
        QTest::addColumn<double>("j");
        QTest::addColumn<double>("signA");
        QTest::addColumn<double>("signB");
        // The signs start at 7 and 8 so that a row that leaves them alone shows.
        QTest::newRow("G3 I>0 J>=0") << QByteArray("G3X10Y10I5J0") << 5.0 << 0.0 << 1.0 << -1.0;
        QTest::newRow("G3 I<0 J<=0") << QByteArray("G3") << -1.0 << 0.0 << -1.0 << 1.0;
        QTest::newRow("G3 I<=0 J>0") << QByteArray("G3") << 0.0 << 2.0 << 1.0 << 1.0;
        QTest::newRow("G3 I>=0 J<0") << QByteArray("G3") << 0.0 << -2.0 << -1.0 << -1.0;
        QTest::newRow("G2 I>=0 J>0") << QByteArray("G2") << 0.0 << 2.0 << -1.0 << 1.0;
        QTest::newRow("G2 I<=0 J<0") << QByteArray("G2") << 0.0 << -2.0 << 1.0 << -1.0;
        QTest::newRow("G2 I<0 J>=0") << QByteArray("G2") << -3.0 << 0.0 << -1.0 << -1.0;
        QTest::newRow("G2 I>0 J<=0") << QByteArray("G2X20Y5I5J0") << 5.0 << 0.0 << 1.0 << 1.0;
        QTest::newRow("G3 centre at start keeps signs") << QByteArray("G3X1") << 0.0 << 0.0 << 7.0 << 8.0;
        QTest::newRow("no arc code keeps signs") << QByteArray("G1X5I1J1") << 1.0 << 1.0 << 7.0 << 8.0;
        QTest::newRow("G21 counts as G2") << QByteArray("G21I5J0") << 5.0 << 0.0 << 1.0 << 1.0;
        QTest::newRow("G20 counts as G2") << QByteArray("G20") << 0.0 << 2.0 << -1.0 << 1.0;
        QTest::newRow("G30 counts as G3") << QByteArray("G30") << 5.0 << 0.0 << 1.0 << -1.0;
        QTest::newRow("G3 tried before G2") << QByteArray("G2G3") << 5.0 << 0.0 << 1.0 << -1.0;
        QTest::newRow("G2 tried when no G3 row applies") << QByteArray("G3G2") << 0.0 << 0.0 << 7.0 << 8.0;
    }
    void ResolveArcSigns()
    {
        QFETCH(QByteArray, next);
        QFETCH(double, i);
        QFETCH(double, j);
        QFETCH(double, signA);
        QFETCH(double, signB);
        ConversionState s;
        s.ArcSignA = 7.0;
        s.ArcSignB = 8.0;
        s.ArcI = i;
        s.ArcJ = j;
        prelvan::ResolveArcSigns(str(next), s);
        QCOMPARE(s.ArcSignA, signA);
        QCOMPARE(s.ArcSignB, signB);
    }

    void ReadNextMoveDelta_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("curX");
        QTest::addColumn<double>("curY");
        QTest::addColumn<QByteArray>("next");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        const int mayak = int(ConversionKind::PcToMayak);
        QTest::newRow("missing Y gives zero") << mayak << 10.0 << 3.0 << QByteArray("G1X25") << 15.0 << 0.0;
        QTest::newRow("empty next block") << mayak << 10.0 << 3.0 << QByteArray("") << 0.0 << 0.0;
        QTest::newRow("VM mode scales exactly")
            << int(ConversionKind::PcToVm) << 10000.0 << 2000.0 << QByteArray("G1X10.001Y5") << 1.0 << 3000.0;
        QTest::newRow("VM mode from MAYAK")
            << int(ConversionKind::MayakToVm) << 100.0 << 300.0 << QByteArray("X0.1Y0.3") << 0.0 << 0.0;
        QTest::newRow("VM to MAYAK is not VM mode")
            << int(ConversionKind::VmToMayak) << 0.0 << 0.0 << QByteArray("X2Y3") << 2.0 << 3.0;
    }
    void ReadNextMoveDelta()
    {
        QFETCH(int, kind);
        QFETCH(double, curX);
        QFETCH(double, curY);
        QFETCH(QByteArray, next);
        QFETCH(double, dx);
        QFETCH(double, dy);
        WorkLineList lines{std::string_view()};
        std::string valueText;
        ConversionState s;
        s.CurX = curX;
        s.CurY = curY;
        s.NextDX = s.NextDY = 99.0;
        ConversionRun run{lines, 0, valueText, s, ConversionKind(kind)};
        prelvan::ReadNextMoveDelta(str(next), run);
        QCOMPARE(s.NextDX, dx);
        QCOMPARE(s.NextDY, dy);
    }

    void ReadNextMoveDeltaRaises_data()
    {
        QTest::addColumn<QByteArray>("next");
        QTest::addColumn<QByteArray>("valueText");
        QTest::newRow("bare X at end") << QByteArray("G1X") << QByteArray("          ");
        QTest::newRow("lone sign") << QByteArray("G1X1Y-") << QByteArray("-         ");
        QTest::newRow("out of range") << QByteArray("X9E999") << QByteArray("9E999     ");
    }
    void ReadNextMoveDeltaRaises()
    {
        QFETCH(QByteArray, next);
        QFETCH(QByteArray, valueText);
        for (const auto kind : {ConversionKind::PcToMayak, ConversionKind::PcToVm}) {
            WorkLineList lines{std::string_view()};
            std::string text;
            ConversionState s;
            ConversionRun run{lines, 0, text, s, kind};
            try {
                prelvan::ReadNextMoveDelta(str(next), run);
                QFAIL("no error raised");
            } catch (const ConversionError& e) {
                QCOMPARE_TEXT(e.valueText(), str(valueText));
            }
        }
    }

    void nextBlockAppendsAfterLastLine()
    {
        WorkLinesOf lines(std::vector<std::string>{"G41X1", "G1X2"});
        std::string text;
        ConversionState s;
        ConversionRun run{lines, 0, text, s, ConversionKind::PcToMayak};
        QCOMPARE_TEXT(nextBlock(run), "G1X2");
        QCOMPARE(lines.size(), 2);
        run.LineIndex = 1;
        QCOMPARE_TEXT(nextBlock(run), "");
        QCOMPARE(lines.size(), 3);
        QCOMPARE_TEXT(lines.at(2), "");
    }
};

QTEST_APPLESS_MAIN(tst_MotionHelpers)
#include "tst_MotionHelpers.moc"

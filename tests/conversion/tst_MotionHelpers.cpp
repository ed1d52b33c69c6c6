#include "conversion/ConversionError.h"
#include "conversion/MotionHelpers.h"

#include "TestLines.h"
#include "TestText.h"

#include <cmath>

using namespace prelvan;

class tst_MotionHelpers : public QObject {
    Q_OBJECT
private slots:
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
        // The code is read as a number, as the machine reads it.
        QTest::newRow("G02") << QByteArray("G02X20Y5I5J0") << 5.0 << 0.0 << 1.0 << 1.0;
        QTest::newRow("G03") << QByteArray("G03X10Y10I5J0") << 5.0 << 0.0 << 1.0 << -1.0;
        QTest::newRow("G 3.0 with a blank") << QByteArray("G 3.0X10") << 5.0 << 0.0 << 1.0 << -1.0;
        QTest::newRow("G21 is no arc") << QByteArray("G21I5J0") << 5.0 << 0.0 << 7.0 << 8.0;
        QTest::newRow("G20 is no arc") << QByteArray("G20") << 0.0 << 2.0 << 7.0 << 8.0;
        QTest::newRow("G30 is no arc") << QByteArray("G30") << 5.0 << 0.0 << 7.0 << 8.0;
        QTest::newRow("G2.5 is no arc") << QByteArray("G2.5") << 5.0 << 0.0 << 7.0 << 8.0;
        QTest::newRow("the last motion code counts") << QByteArray("G2G3") << 5.0 << 0.0 << 1.0 << -1.0;
        QTest::newRow("an arc then a line is a line") << QByteArray("G2G1") << 5.0 << 0.0 << 7.0 << 8.0;
        QTest::newRow("G3 centre at start, then G2: still none")
            << QByteArray("G3G2") << 0.0 << 0.0 << 7.0 << 8.0;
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

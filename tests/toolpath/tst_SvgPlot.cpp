#include "toolpath/SvgPlot.h"

#include <QtTest>

using namespace prelvan;

class tst_SvgPlot : public QObject {
    Q_OBJECT
private slots:
    void draws_data()
    {
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QStringList>("parts");
        // A 100 x 50 path in 800 pixels: 7.6 pixels to the unit, X from 20, Y (flipped) from 20.
        QTest::newRow("rapid dashed, then feed solid")
            << QByteArray("G0 X100 Y50\nG1 X0 Y0")
            << QStringList{"stroke-dasharray=\"4 3\" d=\"M20.00 400.00 L780.00 20.00\"",
                           "stroke=\"#1565c0\" stroke-width=\"1.2\" d=\"M780.00 20.00 L20.00 400.00\""};
        QTest::newRow("counter-clockwise half circle: negative sweep, not large")
            << QByteArray("G1 X100\nG3 X0 Y0 I-50 J0")
            << QStringList{"L780.00 400.00 A380.00 380.00 0 0 0 20.00 400.00"};
        QTest::newRow("counter-clockwise three quarters: large arc")
            << QByteArray("G1 X100 Y50\nG3 X50 Y100 I0 J50") << QStringList{" 0 1 0 "};
        QTest::newRow("clockwise quarter: small arc, positive sweep")
            << QByteArray("G1 X100 Y50\nG2 X50 Y100 I0 J50") << QStringList{" 0 0 1 "};
        QTest::newRow("full circle as two half arcs")
            << QByteArray("G1 X100\nG2 I-50")
            << QStringList{"A380.00 380.00 0 1 1 20.00 400.00 A380.00 380.00 0 1 1 780.00 400.00"};
        QTest::newRow("scale bar of a round length")
            << QByteArray("G1 X100 Y50") << QStringList{">20</text>"};
        QTest::newRow("empty program") << QByteArray("") << QStringList{"<circle", "</svg>"};
        QTest::newRow("moves in Z only draw nothing") << QByteArray("G1 Z-5") << QStringList{"</svg>"};
    }
    void draws()
    {
        QFETCH(QByteArray, program);
        QFETCH(QStringList, parts);
        const QString svg = QString::fromStdString(plotSvg(readToolpath(program.toStdString(), Dialect::Pc)));
        QVERIFY(svg.startsWith("<?xml"));
        QVERIFY(svg.contains("<svg xmlns=\"http://www.w3.org/2000/svg\""));
        for (const QString& part : parts)
            QVERIFY2(svg.contains(part), qPrintable(svg));
        QVERIFY(!svg.contains("nan") && !svg.contains("inf"));
    }

    // Values near the range of numbers: the picture stays valid, without "nan" or "inf" in it.
    void hugeCoordinatesStillGiveAPicture_data()
    {
        const std::string huge = "17" + std::string(307, '0');
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QString>("part");
        QTest::newRow("an arc that cannot be drawn is left out, the rest is drawn")
            << QByteArray::fromStdString("G1 X" + huge + "\nG2 X0 Y0 I" + huge + "\nG1 Y" + huge) << " L";
        QTest::newRow("a path wider than the range of numbers")
            << QByteArray::fromStdString("G1 X" + huge + "\nG1 X0\nG1 X-" + huge) << "too large to draw";
    }
    void hugeCoordinatesStillGiveAPicture()
    {
        QFETCH(QByteArray, program);
        QFETCH(QString, part);
        const QString svg = QString::fromStdString(plotSvg(readToolpath(program.toStdString(), Dialect::Pc)));
        QVERIFY2(svg.contains(part), qPrintable(svg));
        QVERIFY(svg.endsWith("</svg>\n"));
        QVERIFY2(!svg.contains("nan") && !svg.contains("inf"), qPrintable(svg));
    }
};

QTEST_APPLESS_MAIN(tst_SvgPlot)
#include "tst_SvgPlot.moc"

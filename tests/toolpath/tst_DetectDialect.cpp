/*
 * Checks how the dialect of a program is told from its text alone. Qt Test feeds the table to
 * detects(), which compares the name of the dialect found with the expected one. The other two
 * tests build long texts, to show that reading stops at plain evidence and that
 * detectDialectFromStart keeps to the beginning.
 */
#include "toolpath/DetectDialect.h"

#include <QtTest>

using namespace prelvan;

class tst_DetectDialect : public QObject {
    Q_OBJECT
private slots:
    void detects_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("dialect"); // "" for unknown

        QTest::newRow("pc: relative centres, decimals")
            << QByteArray("G1 X10.5 Y0\nG2 X20.5 Y0 I5 J0\nG3 X30.5 Y0 I5 J0") << "pc";
        QTest::newRow("vm: whole values in the thousands, arcs exact in the unit and in thousandths")
            << QByteArray("G1X10000Y0\nG2X20000Y0I5000J0\nG3X30000Y0I5000J0") << "vm";
        QTest::newRow("unknown: whole values in the thousands, a point in an F word")
            << QByteArray("G1X10000Y0F100.5\nG2X20000Y0I5000J0\nG3X30000Y0I5000J0") << "";
        QTest::newRow("unknown: whole values mostly below a thousand, arcs exact")
            << QByteArray("G1X10Y0\nG2X20Y0I5J0\nG3X30Y0I5J0\nG1X2000") << "";
        // The arc starts at the origin, so I10 gives the centre X10 both as an offset and as a
        // position. Only the trailing points are left to decide.
        QTest::newRow("mayak: trailing points, centres that fit both readings")
            << QByteArray("G2X20.Y0I10.J0\nG1X0Y0") << "mayak";
        QTest::newRow("unknown: centres that fit both readings, no trailing point")
            << QByteArray("G2X20.5Y0I10.25J0\nG1X0Y0") << "";
        // The first arc has the radius 5000 at its start and 5001 at its end, one unit apart.
        QTest::newRow("vm: arc ends a thousandth off their circles")
            << QByteArray("G1X10000Y0\nG2X20001Y0I5000J0\nG3X30001Y0I5000J0") << "vm";
        // From X10 to X20 about X15 the radius is 5 at both ends. Read as an offset, I15 would put
        // the centre at X25, with radii 15 and 5.
        QTest::newRow("mayak: absolute centres")
            << QByteArray("G1X10.Y0\nG2X20.Y0I15.J0\nG3X30.Y0I25.J0") << "mayak";
        QTest::newRow("the most arcs win")
            << QByteArray("G2 X10. Y0 I5. J0\nG2 X20. Y0 I15. J0\nG3 X30. Y0 I25. J0") << "mayak";
        QTest::newRow("arcs in comments do not count")
            << QByteArray("G1 X10.5 Y0\n(G2 X20.5 Y0 I15.5 J0)\nG2 X20.5 Y0 I5 J0") << "pc";
        QTest::newRow("compensation blocks are no arcs")
            << QByteArray("G1 X10.5 Y0\nG2 X20.5 Y0 I5 J0\nG41 X20.5 Y0 I25.5 J0\nG41 X20.5 Y0 I25.5 J0")
            << "pc";
        QTest::newRow("unknown: no arcs, decimals written with and without a point")
            << QByteArray("G1 X10 Y2.5\nG1 X20") << "";
        QTest::newRow("unknown: no arcs, no decimals") << QByteArray("G1 X10 Y5\nG1 X20\nM30") << "";
        QTest::newRow("unknown: no arcs, every value with a point") << QByteArray("G1X10.Y2.5\nG1X0") << "";
        // Both arcs end where they start, so both ends are equally far from whatever centre is
        // read.
        QTest::newRow("unknown: arcs that fit every reading")
            << QByteArray("G1 X10.5\nG2 I5.5\nG3 X10.5 Y0 J2.5") << "";
        // The first arc fits an absolute centre; the other two fit neither reading.
        QTest::newRow("unknown: most arcs off every circle, a few fit by chance")
            << QByteArray("G1 X10.5 Y0\nG2 X20.5 Y0 I15.5 J0\nG2 X7.5 Y0 I3 J3\nG2 X1.5 Y2 I4 J4") << "";
        QTest::newRow("unknown: empty text") << QByteArray("") << "";
        QTest::newRow("unknown: comments and markers only") << QByteArray("%\n(X1.5 Y2)\n%") << "";
    }
    void detects()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, dialect);
        const auto detected = detectDialect(text.toStdString());
        // An empty result becomes a null QString, which Qt compares as equal to an empty one.
        QCOMPARE(detected ? QString::fromLatin1(dialectName(*detected).data()) : QString(), dialect);
    }

    // Reading stops once the evidence is plain: what follows cannot turn it.
    void stopsOnceItCanTell()
    {
        std::string text;
        for (int k = 0; k < 200; ++k)
            text += "G1 X10.5 Y0\nG2 X20.5 Y0 I5 J0\n";
        // These arcs fit only absolute centres and outnumber the first 200 five to one, so Pc can
        // come out only if reading stops before they weigh in.
        for (int k = 0; k < 1000; ++k)
            text += "G1 X10.5 Y0\nG2 X20.5 Y0 I15.5 J0\n";
        QCOMPARE(detectDialect(text), std::optional<Dialect>(Dialect::Pc));
    }

    // Before a run only the first megabyte is read: arcs after it do not count, whatever they say.
    void fromStartReadsTheFirstMegabyte()
    {
        std::string text;
        while (text.size() < (std::size_t(1) << 20))
            text += "G1 X10.5 Y0\n";
        // The filling lines hold no arcs, so these hundred are the only evidence for a dialect.
        for (int k = 0; k < 100; ++k)
            text += "G1X10.Y0\nG2X20.Y0I15.J0\n";
        QCOMPARE(detectDialectFromStart(text), std::nullopt);
        QCOMPARE(detectDialect(text), std::optional<Dialect>(Dialect::Mayak));
        // A first line longer than the limit is read whole.
        const std::string oneLine = "G2X20.Y0I15.J0" + std::string(std::size_t(1) << 20, ' ') + "\nG1X10.Y0";
        QCOMPARE(detectDialectFromStart(oneLine), detectDialect(oneLine.substr(0, oneLine.find('\n'))));
    }
};

QTEST_APPLESS_MAIN(tst_DetectDialect)
#include "tst_DetectDialect.moc"

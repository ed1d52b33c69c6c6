/*
 * Feeds short G-code programs through readToolpath and plotSvg and checks the SVG text that comes
 * out. Fixed programs pin exact path data such as pixel positions and arc flags, while programs
 * near the limit of a double and seeded random ones check that the picture stays finite. The
 * table-driven tests take their rows from the slot of the same name ending in _data, so a column
 * fetched must match the one added there in name and type.
 */
#include "toolpath/SvgPlot.h"

#include <QtTest>

#include <cmath>
#include <random>

using namespace prelvan;

class tst_SvgPlot : public QObject {
    Q_OBJECT
private slots:
    void draws_data()
    {
        QTest::addColumn<QByteArray>("program");
        // Each part only has to occur somewhere in the picture; their order is not checked.
        QTest::addColumn<QStringList>("parts");
        // A 100 x 50 path in 800 pixels: 7.6 pixels to the unit, X from 20, Y (flipped) from 20.
        QTest::newRow("rapid dashed, then feed solid")
            << QByteArray("G0 X100 Y50\nG1 X0 Y0")
            << QStringList{"stroke-dasharray=\"4 3\" d=\"M20.00 400.00 L780.00 20.00\"",
                           "stroke=\"#1565c0\" stroke-width=\"1.2\" d=\"M780.00 20.00 L20.00 400.00\""};
        // Flipping Y mirrors the turn: G3 runs over (50,50), the top of the picture, and needs
        // sweep flag 0. The radius is 50 * 7.6 = 380.
        QTest::newRow("counter-clockwise half circle: negative sweep, not large")
            << QByteArray("G1 X100\nG3 X0 Y0 I-50 J0")
            << QStringList{"L780.00 400.00 A380.00 380.00 0 0 0 20.00 400.00"};
        // Around the centre (100,100) the path goes from -90 to 180 degrees, 270
        // counter-clockwise, so the large-arc flag is 1. The next row joins the same points
        // clockwise in 90 degrees.
        QTest::newRow("counter-clockwise three quarters: large arc")
            << QByteArray("G1 X100 Y50\nG3 X50 Y100 I0 J50") << QStringList{" 0 1 0 "};
        QTest::newRow("clockwise quarter: small arc, positive sweep")
            << QByteArray("G1 X100 Y50\nG2 X50 Y100 I0 J50") << QStringList{" 0 0 1 "};
        // An SVG arc whose end equals its start draws nothing, so the circle must go by way of the
        // opposite point, X0 at pixel 20, and back.
        QTest::newRow("full circle as two half arcs")
            << QByteArray("G1 X100\nG2 I-50")
            << QStringList{"A380.00 380.00 0 1 1 20.00 400.00 A380.00 380.00 0 1 1 780.00 400.00"};
        // The path is 100 wide and the label reads 20, a fifth of it, in the program's unit and
        // not in pixels.
        QTest::newRow("scale bar of a round length")
            << QByteArray("G1 X100 Y50") << QStringList{">20</text>"};
        // This row and the next have no extent in X and Y, where a scale of 760 / 0 would be
        // infinite. The check for "inf" in draws() covers that.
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
        // 1.7e308, just below the largest double of about 1.8e308: it can be read, but adding two
        // of them overflows.
        const std::string huge = "17" + std::string(307, '0');
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QString>("part");
        QTest::newRow("an arc that cannot be drawn is left out, the rest is drawn")
            << QByteArray::fromStdString("G1 X" + huge + "\nG2 X0 Y0 I" + huge + "\nG1 Y" + huge) << " L";
        // Each coordinate is finite, but the width from -1.7e308 to 1.7e308 is not.
        QTest::newRow("a move that would widen the path beyond the range of numbers is left out")
            << QByteArray::fromStdString("G1 X" + huge + "\nG1 X0\nG1 X-" + huge) << " L";
        QTest::newRow("G91 sums beyond the range of numbers")
            << QByteArray::fromStdString("G91\nG1 X" + huge + "\nG1 X" + huge + "\nG1 Y1") << " L";
        // The chord is 1e-6 and the radius 1.7e308, so squaring the radius would overflow.
        QTest::newRow("a short arc of a huge radius")
            << QByteArray::fromStdString("G1 X0.000001\nG2 X0.000002 Y0 R" + huge) << " L";
        // A negative R takes the longer arc, which is about two radii across and so beyond a
        // double; the row therefore asks for the circle element only.
        QTest::newRow("a short arc of a huge negative radius")
            << QByteArray::fromStdString("G1 X0.000001\nG2 X0.000002 Y0 R-" + huge) << "<circle";
        QTest::newRow("a full circle beyond the range of numbers")
            << QByteArray::fromStdString("G1 X" + huge + "\nG3 I-" + huge + "\nG1 X0") << " L";
    }
    void hugeCoordinatesStillGiveAPicture()
    {
        QFETCH(QByteArray, program);
        QFETCH(QString, part);
        const QString svg = QString::fromStdString(plotSvg(readToolpath(program.toStdString(), Dialect::Pc)));
        QVERIFY2(svg.contains(part), qPrintable(svg));
        // Leaving a move out must not cut the document short.
        QVERIFY(svg.endsWith("</svg>\n"));
        QVERIFY2(!svg.contains("nan") && !svg.contains("inf"), qPrintable(svg));
    }

    // Random programs of adversarial values in every dialect: every number the picture holds is
    // finite, and what is left out of it is a finding with its line.
    void randomProgramsGiveFiniteNumbers()
    {
        // Built by appending: GCC 12 warns falsely of "text" + string here once <string> is
        // precompiled.
        std::string huge = "17";
        huge.append(307, '0');
        std::vector<std::string> values{"0",    "1",  "-1",  "0.000001", "-0.0000001",
                                        "1000", huge, "3.5", "-250."};
        // Adds the negated value, then 9.17e309, which no double can hold, then 1e20, which is
        // large but ordinary.
        values.push_back("-");
        values.back().append(huge);
        values.push_back("9");
        values.back().append(huge);
        values.push_back("1");
        values.back().append(20, '0');
        const std::vector<std::string> codes{"G0", "G1", "G2", "G3", "G90", "G91", "G41", ""};
        const std::string letters = "XYZIJR";
        // The fixed seed repeats the programs from run to run. Another standard library may draw
        // others, because the distribution's algorithm is left to the implementation.
        std::mt19937 random(12345);
        auto pick = [&](std::size_t n) {
            return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
        };
        const QRegularExpression number(QStringLiteral("-?[0-9]+(\\.[0-9]+)?"));
        for (int round = 0; round < 300; ++round) {
            std::string program;
            for (int line = 0; line < 12; ++line) {
                program += codes[pick(codes.size())];
                // Zero to three words follow the code. The letter and value are drawn
                // independently, so repeated letters and arcs without a centre occur too.
                for (std::size_t w = pick(4); w > 0; --w)
                    program += letters[pick(letters.size())] + values[pick(values.size())];
                program += "\n";
            }
            for (const Dialect dialect : {Dialect::Pc, Dialect::Vm, Dialect::Mayak}) {
                const Toolpath path = readToolpath(program, dialect);
                const QString svg = QString::fromStdString(plotSvg(path));
                // The message is the program itself, so a failing round can be replayed as a row
                // of its own.
                QVERIFY2(!svg.contains("nan") && !svg.contains("inf"), program.c_str());
                // the picture's coordinates; the scale bar's label is in the program's unit
                QString drawn = svg;
                // Cuts the text between tags and leaves the attributes. A label may rightly exceed
                // the limit below, as pixel positions may not.
                drawn.remove(QRegularExpression(QStringLiteral(">[^<]*<")));
                auto numbers = number.globalMatch(drawn);
                while (numbers.hasNext()) {
                    bool ok = false;
                    const QString text = numbers.next().captured();
                    const double v = text.toDouble(&ok);
                    // Digits in colours and in the namespace are matched as well, but lie far
                    // below 1e12.
                    QVERIFY2(ok && std::isfinite(v) && std::fabs(v) < 1e12, program.c_str());
                }
                for (const Finding& finding : path.findings)
                    QVERIFY(finding.line >= 1 && finding.line <= 12);
            }
        }
    }
};

// Supplies main() without a QApplication. The moc output is included after it because a class with
// Q_OBJECT is defined in this source file.
QTEST_APPLESS_MAIN(tst_SvgPlot)
#include "tst_SvgPlot.moc"

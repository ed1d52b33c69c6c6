/*
 * Checks the Russian wording the window gives a path, from program text to finished sentence. Each
 * row's text is read by readToolpath in the Pc dialect; one test passes the path to
 * pathFiguresText for extents, lengths and time, the other passes its single finding through
 * findingText and atLineText. No window is built, so the test runs without an application object.
 */
#include "toolpath/ui/PathTexts.h"

#include "widgets/WindowTexts.h"

#include <QtTest>

using namespace prelvan;

// The window's words for a path: its figures under the picture and its findings.
class tst_PathTexts : public QObject {
    Q_OBJECT
private slots:
    void figuresText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("figures");
        // The path starts at the origin. The rapid is √(12.5² + 50²) = 51.5, the feed is 55 down
        // plus √(152.5² + 80²) = 172.2, together 227.2, and at F100 that takes 2.27 minutes, shown
        // as 2.3.
        QTest::newRow("extents, lengths and time")
            << QByteArray("G0 X-12.5 Z50\nG1 Z-5 F100\nX140 Y80")
            << QStringLiteral("Габариты X −12.5…140, Y 0…80, Z −5…50 · рабочий ход 227.2 мм · холостой "
                              "51.5 мм · ≈ 2.3 мин");
        QTest::newRow("whole minutes from ten")
            << QByteArray("G1 X12345 F1000")
            << QStringLiteral("Габариты X 0…12345, Y 0…0, Z 0…0 · рабочий "
                              "ход 12345 мм · холостой 0 мм · ≈ 12 мин");
        QTest::newRow("no F at all") << QByteArray("G1 X10")
                                     << QStringLiteral("Габариты X 0…10, Y 0…0, Z 0…0 · рабочий ход 10 мм · "
                                                       "холостой 0 мм · время: нет F");
        // Only the second 10 mm has a feed, so it alone gives the 0.1 minutes; the first 10 mm is
        // named as left out of the time.
        QTest::newRow("some feed without F")
            << QByteArray("G1 X10\nX20 F100")
            << QStringLiteral("Габариты X 0…20, Y 0…0, Z 0…0 · рабочий ход 20 мм · холостой 0 мм · ≈ 0.1 мин "
                              "(без F 10 мм)");
        QTest::newRow("a moment of feed")
            << QByteArray("G1 X1 F1000")
            << QStringLiteral("Габариты X 0…1, Y 0…0, Z 0…0 · рабочий ход 1 мм · "
                              "холостой 0 мм · < 0.1 мин");
        // A value that rounds to zero must lose its sign too: Y reads 0…0, not −0.
        QTest::newRow("rapids only: no time")
            << QByteArray("G0 X10 Y-0.00004")
            << QStringLiteral("Габариты X 0…10, Y 0…0, Z 0…0 · рабочий ход 0 "
                              "мм · холостой 10 мм");
        QTest::newRow("no moves") << QByteArray("%\n(nothing)") << QStringLiteral("Ходов нет");
    }
    void figuresText()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, figures);
        QCOMPARE(QString::fromStdString(pathFiguresText(readToolpath(text.toStdString(), Dialect::Pc))),
                 figures);
    }

    void findingsInTheWindowsWords_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("finding");
        // The centre is X14 Y0: the start at X10 is 4 from it, the end at X20 is 6.
        QTest::newRow("arc end off its circle")
            << QByteArray("G1 X10\nG2 X20 Y0 I4 J0")
            << QStringLiteral(
                   "Строка 2: конец дуги не на её окружности: радиус 4.0000 в начале, 6.0000 в конце");
        QTest::newRow("R shorter than half the chord")
            << QByteArray("G2 X10 Y0 R4")
            << QStringLiteral("Строка 1: радиус дуги 4.0000 меньше половины хорды (5.0000): нарисована "
                              "полуокружность");
        QTest::newRow("G91") << QByteArray("G91 X1")
                             << QStringLiteral("Строка 1: G91: X, Y и Z отсюда — приращения");
        QTest::newRow("lone sign") << QByteArray("G1 X5\nG1 X- Y5")
                                   << QStringLiteral("Строка 2: X: «-» не является числом");
        // The quoted number is cut to 40 characters, the sign and 39 digits, before the ellipsis.
        // It keeps the program's own hyphen.
        QTest::newRow("number beyond the range")
            << QByteArray("Y-" + QByteArray(400, '9'))
            << "Строка 1: Y: «-" + QString(39, '9') + QStringLiteral("…» за пределами диапазона чисел");
        QTest::newRow("move beyond the range")
            << QByteArray("G1 X17" + QByteArray(307, '0') + "\nX-17" + QByteArray(307, '0'))
            << QStringLiteral("Строка 2: ход не нарисован: его значения выходят за пределы диапазона чисел");
    }
    void findingsInTheWindowsWords()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, finding);
        const Toolpath path = readToolpath(text.toStdString(), Dialect::Pc);
        // This comes first because the next check indexes findings[0]; a failed QCOMPARE leaves
        // the function.
        QCOMPARE(path.findings.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(atLineText(path.findings[0].line, findingText(path.findings[0]))),
                 finding);
    }
};

QTEST_APPLESS_MAIN(tst_PathTexts)
#include "tst_PathTexts.moc"

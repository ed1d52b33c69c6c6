#include "toolpath/NearestMove.h"

#include <QtTest>

using namespace prelvan;

class tst_NearestMove : public QObject {
    Q_OBJECT
private slots:
    void nearestMove_data()
    {
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("move"); // -1: none within 0.5

        // A line out along X, then a counter-clockwise quarter circle about the start point.
        const QByteArray quarter = "G1 X10 Y0\nG3 X0 Y10 I-10 J0\n";
        QTest::newRow("beside the line") << quarter << 5.0 << 0.3 << 0;
        QTest::newRow("on the arc") << quarter << 7.1 << 7.0 << 1;
        QTest::newRow("outside the arc, within reach") << quarter << 7.3 << 7.3 << 1;
        QTest::newRow("on the circle but not the arc") << quarter << -7.07 << -7.07 << -1;
        QTest::newRow("at the centre, where the line starts") << quarter << 0.0 << 0.0 << 0;
        QTest::newRow("shared end: the earlier move") << quarter << 10.0 << 0.0 << 0;
        QTest::newRow("far from all") << quarter << 20.0 << 20.0 << -1;
        // Clockwise, the same end points: the other three quarters.
        QTest::newRow("clockwise takes the long way")
            << QByteArray("G1 X10 Y0\nG2 X0 Y10 I-10 J0\n") << -7.07 << -7.07 << 1;
        // The end lies off the circle: the drawn arc runs its radius from 10 to 12.
        QTest::newRow("arc off its circle ends at its end")
            << QByteArray("G1 X10 Y0\nG3 X0 Y12 I-10 J0\n") << 0.0 << 11.9 << 1;
        QTest::newRow("full circle") << QByteArray("G1 X10 Y0\nG3 X10 Y0 I-10 J0\n") << -10.2 << 0.0 << 1;
        QTest::newRow("no moves") << QByteArray("(nothing)\n") << 0.0 << 0.0 << -1;
    }
    void nearestMove()
    {
        QFETCH(QByteArray, program);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(int, move);
        const Toolpath path = readToolpath(program.toStdString(), Dialect::Pc);
        const auto found = prelvan::nearestMove(path, x, y, 0.5);
        QCOMPARE(found ? int(*found) : -1, move);
    }
};

QTEST_APPLESS_MAIN(tst_NearestMove)
#include "tst_NearestMove.moc"

#include "common/ProgramLines.h"
#include "common/WorkLineList.h"

#include <QtTest>

using namespace prelvan;

class tst_WorkLineList : public QObject {
    Q_OBJECT
private slots:
    void countsLinesAsTheRunCutsThem_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("lines");
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("one break") << QByteArray("\r\n") << 1;
        QTest::newRow("final break adds nothing") << QByteArray("A\r\nB\r\n") << 2;
        QTest::newRow("mixed breaks") << QByteArray("A\rB\nC\r\nD") << 4;
        QTest::newRow("LF then CR is two breaks") << QByteArray("A\n\rB") << 3;
        QTest::newRow("only CR breaks") << QByteArray("A\rB\rC\r") << 3;
    }
    void countsLinesAsTheRunCutsThem()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, lines);
        QCOMPARE(countProgramLines(std::string_view(text.constData(), text.size())), lines);
        WorkLineList list(std::string_view(text.constData(), text.size()));
        QCOMPARE(list.size(), lines);
    }

    void removalsKeepLogicalIndicesAndOrder()
    {
        const std::string text = "a\r\n\nb\r\r\nc";
        WorkLineList list(text);
        QCOMPARE(list.size(), 5);
        // keep a
        QCOMPARE(list.current(), std::string_view("a"));
        list.storeCurrent("A");
        list.advance();
        // remove the empty line; the lines ahead are still seen through logical indices
        QCOMPARE(list.at(1), std::string(""));
        QCOMPARE(list.at(2), std::string("b"));
        QCOMPARE(list.at(4), std::string("c"));
        list.storeCurrent("");
        list.removeCurrent();
        QCOMPARE(list.size(), 4);
        QCOMPARE(list.at(1), std::string("b"));
        list.advance();
        // b now sits at logical index 1
        QCOMPARE(list.current(), std::string_view("b"));
        QCOMPARE(list.at(2), std::string(""));
        list.storeCurrent("B");
        list.advance();
        list.storeCurrent("");
        list.removeCurrent();
        list.advance();
        QCOMPARE(list.at(2), std::string("c"));
        QVERIFY(!list.atEnd());
        // the last line appends one behind it
        list.append("tail");
        QCOMPARE(list.size(), 4);
        QCOMPARE(list.at(3), std::string("tail"));
        list.storeCurrent("C");
        list.advance();
        QVERIFY(list.atEnd());
        const WorkLineList::Result result = list.take(true);
        QCOMPARE(result.text, std::string("\r\nA\r\nB\r\nC\r\ntail\r\n"));
        QCOMPARE(result.lineCount, 5);
    }

    void emptyFirstLineOnlyWhenNeeded()
    {
        const std::string text = "\r\nx";
        WorkLineList kept(text);
        kept.storeCurrent("");
        kept.advance();
        kept.storeCurrent("x");
        kept.advance();
        QCOMPARE(kept.take(true).text, std::string("\r\nx\r\n"));

        WorkLineList removedAll(std::string_view("\r\n"));
        removedAll.storeCurrent("");
        removedAll.removeCurrent();
        removedAll.advance();
        const WorkLineList::Result empty = removedAll.take(true);
        QCOMPARE(empty.text, std::string());
        QCOMPARE(empty.lineCount, 0);
    }
};

QTEST_APPLESS_MAIN(tst_WorkLineList)
#include "tst_WorkLineList.moc"

#include "common/WorkLineList.h"

#include <QtTest>

using namespace prelvan;

class tst_WorkLineList : public QObject {
    Q_OBJECT
private slots:
    void removalsKeepLogicalIndicesAndOrder()
    {
        WorkLineList list({"a", "", "b", "", "c"});
        // keep a
        QCOMPARE(list.current(), std::string("a"));
        list.storeCurrent("A");
        list.advance();
        // remove the empty line; the next block is still visible through the logical index
        QCOMPARE(list.at(1), std::string(""));
        QCOMPARE(list.at(2), std::string("b"));
        list.storeCurrent("");
        list.removeCurrent();
        QCOMPARE(list.size(), 4);
        list.advance();
        // b now sits at logical index 1, its next block at 2
        QCOMPARE(list.current(), std::string("b"));
        QCOMPARE(list.at(0), std::string("A"));
        QCOMPARE(list.at(1), std::string("b"));
        QCOMPARE(list.at(2), std::string(""));
        list.storeCurrent("B");
        list.advance();
        list.removeCurrent();
        list.advance();
        QCOMPARE(list.at(2), std::string("c"));
        list.append("tail");
        QCOMPARE(list.size(), 4);
        QCOMPARE(list.at(3), std::string("tail"));
        list.storeCurrent("C");
        list.advance();
        QCOMPARE(list.take(), (std::vector<std::string>{"A", "B", "C", "tail"}));
    }
};

QTEST_APPLESS_MAIN(tst_WorkLineList)
#include "tst_WorkLineList.moc"

#include "common/ProgramLines.h"
#include "common/WorkLineList.h"

#include <QtTest>

#include <random>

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

    // Long texts of breaks and letters, so that pairs straddle every position of the counter's
    // blocks: the count is the number of lines a walk from break to break finds, whole or in parts.
    void countsLongTextsAsTheWalkCutsThem()
    {
        std::mt19937 random(29);
        for (int round = 0; round < 200; ++round) {
            const std::string_view alphabet = round % 2 == 0 ? "\r\nA" : "\r\nABCDEFGHIJKLMNOPQRSTUVWXYZ";
            std::string text(std::size_t(random() % 9000), 'X');
            for (char& c : text)
                c = alphabet[random() % alphabet.size()];
            // The first half as a view too: the byte past a view's end must not count.
            for (const std::string_view view :
                 {std::string_view(text), std::string_view(text).substr(0, text.size() / 2)}) {
                int64_t walked = 0;
                for (std::size_t pos = 0; pos < view.size(); ++walked)
                    pos = afterLineBreak(view, findLineBreak(view, pos));
                QCOMPARE(countProgramLines(view), walked);
                // Counted in two blocks cut anywhere, a CR LF pair across the cut included.
                const std::size_t cut = view.empty() ? 0 : random() % view.size();
                QCOMPARE(countLineBreaks(view, 0, cut) + countLineBreaks(view, cut, view.size()) +
                             (endsInsideALine(view) ? 1 : 0),
                         walked);
            }
        }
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

    // A streamed result, in whatever pieces it leaves, is the result the list would have kept: with
    // and without the empty line in front, a first kept line that is empty or not, removed lines
    // (all of them too) and a line appended at the end.
    void streamedResultIsTheKeptOne_data()
    {
        QTest::addColumn<bool>("emptyFirstLine");
        QTest::addColumn<int>("firstKept"); // 0: empty, 1: not, 2: every line removed
        for (const bool empty : {true, false})
            for (const int first : {0, 1, 2})
                QTest::addRow("front %d, first kept %d", int(empty), first) << empty << first;
    }
    void streamedResultIsTheKeptOne()
    {
        QFETCH(bool, emptyFirstLine);
        QFETCH(int, firstKept);
        std::mt19937 random(3);
        std::string text;
        for (int i = 0; i < 120'000; ++i)
            text += std::string(random() % 40, 'a' + static_cast<char>(i % 26)) + "\r\n";

        struct Collected : ResultSink {
            std::string text;
            int pieces = 0;
            void take(std::string& piece) override
            {
                text += piece;
                ++pieces;
                piece.clear();
            }
        };
        const auto runOver = [&](ResultSink* sink) {
            WorkLineList list = sink ? WorkLineList(text, *sink, emptyFirstLine) : WorkLineList(text);
            for (int64_t i = 0; !list.atEnd(); ++i) {
                std::string line(list.current());
                if (i == 0 && firstKept == 0)
                    line.clear();
                list.storeCurrent(line);
                if ((firstKept == 2 || i % 7 == 3) && !(i == 0 && firstKept == 0))
                    list.removeCurrent();
                if (i + 1 == 120'000)
                    list.append("tail");
                list.advance();
            }
            return list.take(emptyFirstLine);
        };
        const WorkLineList::Result kept = runOver(nullptr);
        Collected collected;
        const WorkLineList::Result streamed = runOver(&collected);
        QVERIFY(collected.pieces > (firstKept == 2 ? 0 : 1));
        QCOMPARE(streamed.text, std::string());
        QCOMPARE(streamed.lineCount, kept.lineCount);
        QCOMPARE(collected.text, kept.text);
    }
};

QTEST_APPLESS_MAIN(tst_WorkLineList)
#include "tst_WorkLineList.moc"

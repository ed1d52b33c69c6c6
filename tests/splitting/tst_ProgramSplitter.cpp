#include "splitting/ProgramSplitter.h"

#include <QtTest>

#include <string>
#include <vector>

using namespace prelvan;

namespace {

// Keeps every part it is handed; refuses part `failAt` when set.
struct CollectingSink : PartSink {
    std::vector<std::pair<int32_t, std::string>> parts;
    int32_t failAt = 0;
    bool writePart(int64_t number, std::string_view bytes) override
    {
        if (number == failAt)
            return false;
        parts.emplace_back(number, std::string(bytes));
        return true;
    }
};

QByteArray line(int length, char c = 'X')
{
    return QByteArray(length, c);
}

QByteArray crlfLines(const QList<QByteArray>& lines)
{
    QByteArray out;
    for (const QByteArray& l : lines)
        out += l + "\r\n";
    return out;
}

} // namespace

class tst_ProgramSplitter : public QObject {
    Q_OBJECT
private slots:
    void partsFollowTheThreshold_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("sizeKb");
        QTest::addColumn<QList<QByteArray>>("parts");

        const QByteArray a = line(500, 'a'), b = line(500, 'b'), c = line(500, 'c'), d = line(500, 'd'),
                         e = line(500, 'e');
        QTest::newRow("everything within the size makes one part")
            << QByteArray("N1 G01\r\nN2 X5\r\n") << 700 << QList<QByteArray>{"N1 G01\r\nN2 X5\r\n"};
        QTest::newRow("five lines of 500 at size 1 pair up")
            << (a + "\n" + b + "\n" + c + "\n" + d + "\n" + e) << 1
            << QList<QByteArray>{crlfLines({a, b}), crlfLines({c, d}), crlfLines({e})};
        QTest::newRow("exact threshold does not close a part")
            << (line(955) + "\r\n" + line(10, 'y') + "\r\n" + line(10, 'z')) << 1
            << QList<QByteArray>{crlfLines({line(955), line(10, 'y')}), crlfLines({line(10, 'z')})};
        QTest::newRow("no empty part after the last line")
            << (a + "\r\n" + b + "\r\n") << 1 << QList<QByteArray>{crlfLines({a, b})};
        QTest::newRow("size 0 puts empty lines into the part that follows")
            << QByteArray("A\r\n\r\nB") << 0 << QList<QByteArray>{"A\r\n", "\r\nB\r\n"};
        QTest::newRow("size 0 with leading empty lines")
            << QByteArray("\n\nA\nB") << 0 << QList<QByteArray>{"\r\n\r\nA\r\n", "B\r\n"};
        QTest::newRow("a line longer than the threshold makes a part of its own")
            << (line(10, 'p') + "\n" + line(2000, 'q') + "\n" + line(10, 'r')) << 1
            << QList<QByteArray>{crlfLines({line(10, 'p'), line(2000, 'q')}), crlfLines({line(10, 'r')})};
        QTest::newRow("a long first line closes its part at once")
            << (line(2000, 'q') + "\n" + line(10, 'r')) << 1
            << QList<QByteArray>{crlfLines({line(2000, 'q')}), crlfLines({line(10, 'r')})};
        QTest::newRow("one line break gives one empty line")
            << QByteArray("\r\n") << 700 << QList<QByteArray>{"\r\n"};
        QTest::newRow("only blanks are a line like any other")
            << QByteArray("   ") << 700 << QList<QByteArray>{"   \r\n"};
        QTest::newRow("lone CR, lone LF and LF CR all end lines")
            << QByteArray("A\rB\nC\n\rD\r\n") << 700 << QList<QByteArray>{"A\r\nB\r\nC\r\n\r\nD\r\n"};
        QTest::newRow("CR LF parts and parts with other breaks in one text")
            << (a + "\r\n" + b + "\n" + c + "\r\n" + d + "\r\n" + e) << 1
            << QList<QByteArray>{crlfLines({a, b}), crlfLines({c, d}), crlfLines({e})};
        QTest::newRow("code page 1251 bytes count one each and pass unchanged")
            << QByteArray("\xC0\xC1\x98\xFF\r\nZ") << 0 << QList<QByteArray>{"\xC0\xC1\x98\xFF\r\n", "Z\r\n"};
        QTest::newRow("largest size")
            << QByteArray("A\nB") << kMaxPartSizeKb << QList<QByteArray>{"A\r\nB\r\n"};
    }
    void partsFollowTheThreshold()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, sizeKb);
        QFETCH(QList<QByteArray>, parts);

        CollectingSink sink;
        const SplitResult result = splitProgram(text.toStdString(), sizeKb, sink);
        QCOMPARE(result.status, SplitResult::Done);
        QCOMPARE(result.partsWritten, parts.size());
        QCOMPARE(int(sink.parts.size()), parts.size());
        for (int i = 0; i < parts.size(); ++i) {
            QCOMPARE(sink.parts[i].first, i + 1);
            QCOMPARE(QByteArray::fromStdString(sink.parts[i].second), parts[i]);
        }
    }

    void nothingIsHandedOverWithoutLinesOrWithABadSize()
    {
        CollectingSink sink;
        QCOMPARE(splitProgram("", 700, sink).status, SplitResult::EmptyText);
        QCOMPARE(splitProgram("A\r\n", -1, sink).status, SplitResult::SizeOutOfRange);
        QCOMPARE(splitProgram("A\r\n", kMaxPartSizeKb + 1, sink).status, SplitResult::SizeOutOfRange);
        QVERIFY(sink.parts.empty());
    }

    void aRefusedPartStopsTheSplit()
    {
        CollectingSink sink;
        sink.failAt = 2;
        const SplitResult result = splitProgram("A\nB\nC\nD", 0, sink);
        QCOMPARE(result.status, SplitResult::WriteFailed);
        QCOMPARE(result.partsWritten, 1);
        QCOMPARE(int(sink.parts.size()), 1);
        QCOMPARE(sink.parts[0].second, std::string("A\r\n"));
    }

    void aSplitAskedToStopEnds()
    {
        CollectingSink sink;
        std::string text;
        for (int i = 0; i < 20000; ++i)
            text += "N1 G1 X1\r\n";
        int asked = 0;
        QVERIFY_THROWS_EXCEPTION(Cancelled, splitProgram(text, 1, sink, [&] { return ++asked == 2; }));
        QCOMPARE(asked, 2);
        QVERIFY(!sink.parts.empty());
        QVERIFY(sink.parts.size() < 20000 * 10 / 955);
    }

    void partSizeReading_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("sizeKb");
        const int ok = PartSizeReading::Ok, bad = PartSizeReading::NotAWholeNumber,
                  range = PartSizeReading::OutOfRange;
        QTest::newRow("plain") << QByteArray("700") << ok << 700;
        QTest::newRow("plus sign") << QByteArray("+5") << ok << 5;
        QTest::newRow("leading zeros") << QByteArray("007") << ok << 7;
        QTest::newRow("zero") << QByteArray("0") << ok << 0;
        QTest::newRow("minus zero") << QByteArray("-0") << ok << 0;
        QTest::newRow("largest") << QByteArray("2248673") << ok << 2248673;
        QTest::newRow("empty") << QByteArray("") << bad << 0;
        QTest::newRow("letters") << QByteArray("abc") << bad << 0;
        QTest::newRow("fraction") << QByteArray("1.5") << bad << 0;
        QTest::newRow("sign alone") << QByteArray("-") << bad << 0;
        QTest::newRow("leading blank") << QByteArray(" 7") << bad << 0;
        QTest::newRow("trailing blank") << QByteArray("7 ") << bad << 0;
        QTest::newRow("two signs") << QByteArray("+-7") << bad << 0;
        QTest::newRow("digits then letters") << QByteArray("12k") << bad << 0;
        QTest::newRow("negative") << QByteArray("-1") << range << 0;
        QTest::newRow("one above the largest") << QByteArray("2248674") << range << 0;
        QTest::newRow("far beyond 64 bits") << QByteArray("123456789012345678901234567890") << range << 0;
        QTest::newRow("far below") << QByteArray("-123456789012345678901234567890") << range << 0;
    }
    void partSizeReading()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, status);
        QFETCH(int, sizeKb);
        const PartSizeReading reading = readPartSize(text.toStdString());
        QCOMPARE(int(reading.status), status);
        if (status == PartSizeReading::Ok)
            QCOMPARE(reading.sizeKb, sizeKb);
    }
};

QTEST_APPLESS_MAIN(tst_ProgramSplitter)
#include "tst_ProgramSplitter.moc"

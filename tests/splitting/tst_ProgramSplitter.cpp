/*
 * Checks how program text is cut into numbered parts, against a rule written out independently
 * here. Text goes into splitProgram in one call, or into a PieceSplitter through repeated room,
 * copy and took calls closed by finish; both hand their parts to a sink, which the tests read
 * back. Fixed rows pin the edges of the threshold and of line breaks, while random texts are
 * compared with a plain line-by-line model. The remaining tests cover refused parts, sizes out of
 * range, cancelling, and reading the size from typed text.
 */
#include "splitting/ProgramSplitter.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cstring>
#include <string>
#include <vector>

using namespace prelvan;

namespace {

// Keeps every part it is handed; refuses part `failAt` when set.
struct CollectingSink : PartSink {
    std::vector<std::pair<int32_t, std::string>> parts;
    // Part numbers start at 1, so the default 0 matches no part and the sink accepts them all.
    int32_t failAt = 0;
    bool writePart(int64_t number, std::string_view bytes) override
    {
        if (number == failAt)
            return false;
        // The bytes are copied, so the parts can still be compared after the split has ended.
        parts.emplace_back(number, std::string(bytes));
        return true;
    }
};

QByteArray line(int length, char c = 'X')
{
    return QByteArray(length, c);
}

// Builds an expected part: every line gets CR LF, the last one too, because the splitter ends
// lines this way whatever break the input had.
QByteArray crlfLines(const QList<QByteArray>& lines)
{
    QByteArray out;
    for (const QByteArray& l : lines)
        out += l + "\r\n";
    return out;
}

// The rule as the split window states it, line by line: before a line is placed, a part whose
// characters exceed the threshold is closed. Lines end at CR LF, lone CR or lone LF.
std::vector<std::string> partsByTheRule(const std::string& text, int32_t sizeKb)
{
    std::vector<std::string> lines;
    // Breaks end lines rather than separate them, so a final break yields no extra empty line:
    // "A\r\n" gives one line and leaves pos at 3, the size of the text.
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t brk = pos;
        while (brk < text.size() && text[brk] != '\r' && text[brk] != '\n')
            ++brk;
        lines.push_back(text.substr(pos, brk - pos));
        // At the end of the text brk equals text.size(), which compare accepts; the empty rest
        // differs from CR LF, so pos moves one past the end and the loop stops. For LF CR the step
        // is 1, and the CR then ends an empty line of its own.
        pos = brk + (text.compare(brk, 2, "\r\n") == 0 ? 2 : 1);
    }
    std::vector<std::string> parts;
    std::string part;
    int64_t chars = 0;
    for (const std::string& l : lines) {
        // The comparison is strict and comes before the line is placed, so a part may overshoot
        // the threshold by its last line, but reaching it exactly does not close it.
        if (chars > int64_t(sizeKb) * kCharsPerPartKb) {
            parts.push_back(part);
            part.clear();
            chars = 0;
        }
        part += l + "\r\n";
        // Breaks are written to the part but not counted, so empty lines never bring a part nearer
        // its end.
        chars += int64_t(l.size());
    }
    // The loop closes a part only when another line follows, so the last part is still open here.
    // A text without lines has none.
    if (!lines.empty())
        parts.push_back(part);
    return parts;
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
        // Two lines make 1000 characters, above the 955 of size 1, so the part closes before the
        // third line. The break missing after the fifth line is supplied.
        QTest::newRow("five lines of 500 at size 1 pair up")
            << (a + "\n" + b + "\n" + c + "\n" + d + "\n" + e) << 1
            << QList<QByteArray>{crlfLines({a, b}), crlfLines({c, d}), crlfLines({e})};
        // 955 is not above 955, so the y line still joins; the count is then 965 and the z line
        // starts part 2.
        QTest::newRow("exact threshold does not close a part")
            << (line(955) + "\r\n" + line(10, 'y') + "\r\n" + line(10, 'z')) << 1
            << QList<QByteArray>{crlfLines({line(955), line(10, 'y')}), crlfLines({line(10, 'z')})};
        QTest::newRow("no empty part after the last line")
            << (a + "\r\n" + b + "\r\n") << 1 << QList<QByteArray>{crlfLines({a, b})};
        // At size 0 a single character is enough to close a part. A fills part 1, the empty line
        // opens part 2 and leaves its count at 0, so B joins it.
        QTest::newRow("size 0 puts empty lines into the part that follows")
            << QByteArray("A\r\n\r\nB") << 0 << QList<QByteArray>{"A\r\n", "\r\nB\r\n"};
        QTest::newRow("size 0 with leading empty lines")
            << QByteArray("\n\nA\nB") << 0 << QList<QByteArray>{"\r\n\r\nA\r\n", "B\r\n"};
        // The count is only 10 when the q line arrives, so it is placed beside the p line; the
        // resulting 2010 closes the part before the r line.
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
        // LF CR is two breaks, not one, hence the empty line between C and D.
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
            // Numbers must run from 1 without gaps, in the order the parts were handed over.
            QCOMPARE(sink.parts[i].first, i + 1);
            QCOMPARE(QByteArray::fromStdString(sink.parts[i].second), parts[i]);
        }
    }

    // Random texts of every kind of line break, measured in blocks or not, cut as the rule says.
    void randomTextsFollowTheRule_data()
    {
        QTest::addColumn<QByteArray>("alphabet");
        QTest::newRow("CR LF only") << QByteArray("AAAAAAAAAAAAAAAA \xCF|");
        QTest::newRow("every kind of break") << QByteArray("AAAAAAAA \xCF\r\n|\r|\n");
        // Repeating a character raises its odds: six of the seven draws here are breaks. A lone CR
        // drawn just before a lone LF also becomes a CR LF in the text.
        QTest::newRow("mostly breaks") << QByteArray("A|\r|\n|\n");
        QTest::newRow("long lines") << QByteArray(
            "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA|");
    }
    void randomTextsFollowTheRule()
    {
        // "|" in the alphabet stands for CR LF; every other byte stands for itself.
        QFETCH(QByteArray, alphabet);
        // The fixed seed gives the same texts on every run, so a failure can be repeated from its
        // round and size.
        QRandomGenerator random(29);
        for (int round = 0; round < 300; ++round) {
            std::string text;
            // bounded excludes its limit, so the first 150 rounds make 0 to 299 draws and the rest
            // up to 5999. No draws give the empty text, and each "|" adds two bytes.
            const int length = random.bounded(round < 150 ? 300 : 6000);
            for (int k = 0; k < length; ++k) {
                const char c = alphabet[random.bounded(alphabet.size())];
                text += c == '|' ? std::string("\r\n") : std::string(1, c);
            }
            for (const int32_t sizeKb : {0, 1, 2, 5}) {
                CollectingSink sink;
                const SplitResult result = splitProgram(text, sizeKb, sink);
                const std::vector<std::string> expected = partsByTheRule(text, sizeKb);
                std::vector<std::string> got;
                for (const auto& [number, bytes] : sink.parts)
                    got.push_back(bytes);
                QVERIFY2(got == expected, qPrintable(QString("round %1, size %2").arg(round).arg(sizeKb)));
                QCOMPARE(result.partsWritten, int64_t(expected.size()));

                // The same text in pieces of any length, a CR LF cut in two included.
                CollectingSink pieceSink;
                PieceSplitter splitter(sizeKb, pieceSink);
                for (std::size_t at = 0; at < text.size();) {
                    // Pieces are 1 to 200 bytes, cut down to what is left, so the last copy cannot
                    // read past the text.
                    const std::size_t n = std::min<std::size_t>(1 + random.bounded(200), text.size() - at);
                    // The order for each piece is fixed: get room for n bytes, fill them, then
                    // report the same n with took.
                    std::memcpy(splitter.room(n), text.data() + at, n);
                    QVERIFY(splitter.took(n));
                    at += n;
                }
                const SplitResult pieceResult = splitter.finish();
                std::vector<std::string> gotInPieces;
                for (const auto& [number, bytes] : pieceSink.parts)
                    gotInPieces.push_back(bytes);
                QVERIFY2(gotInPieces == expected,
                         qPrintable(QString("in pieces: round %1, size %2").arg(round).arg(sizeKb)));
                // An empty text skips the piece loop, so finish must report EmptyText without a
                // single took before it.
                QCOMPARE(pieceResult.status, text.empty() ? SplitResult::EmptyText : SplitResult::Done);
            }
        }
    }

    void nothingIsHandedOverWithoutLinesOrWithABadSize()
    {
        CollectingSink sink;
        QCOMPARE(splitProgram("", 700, sink).status, SplitResult::EmptyText);
        QCOMPARE(splitProgram("A\r\n", -1, sink).status, SplitResult::SizeOutOfRange);
        QCOMPARE(splitProgram("A\r\n", kMaxPartSizeKb + 1, sink).status, SplitResult::SizeOutOfRange);
        // One sink serves all three calls, so finding it empty shows that none of them handed over
        // a part.
        QVERIFY(sink.parts.empty());
    }

    void aSplitInPiecesStopsAtARefusedPartAndRefusesABadSize()
    {
        CollectingSink sink;
        sink.failAt = 2;
        PieceSplitter splitter(0, sink);
        std::memcpy(splitter.room(4), "A\nB\n", 4);
        // Size 0 makes A part 1 and B part 2. took must already fail here, so B's part has to
        // reach the sink once its line is complete, not wait for finish.
        QVERIFY(!splitter.took(4));
        const SplitResult result = splitter.finish();
        QCOMPARE(result.status, SplitResult::WriteFailed);
        QCOMPARE(result.partsWritten, 1);

        CollectingSink none;
        PieceSplitter negative(-1, none);
        // room must give writable memory even for a size out of range, because the refusal comes
        // only with took.
        std::memcpy(negative.room(2), "A\n", 2);
        QVERIFY(!negative.took(2));
        QCOMPARE(negative.finish().status, SplitResult::SizeOutOfRange);
        QVERIFY(none.parts.empty());
    }

    void aRefusedPartStopsTheSplit()
    {
        CollectingSink sink;
        sink.failAt = 2;
        // Size 0 would make four parts. failAt matches part 2 alone, so if the split went on, part
        // 3 would be recorded and the counts below would fail.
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
        // The callback answers no first and yes the second time; the split must then end by
        // throwing Cancelled, not by returning a status. The count staying at 2 shows that nothing
        // is asked after the yes.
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
        // At 955 characters per unit the threshold is 2147482715, still within a signed 32-bit
        // number; one unit more gives 2147483670, past the limit of 2147483647.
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
        // Overflow must not be taken for bad text: a number with too many digits is still a whole
        // number, so it is out of range.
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
        // In the refused rows the 0 for sizeKb is a filler and is not compared.
        if (status == PartSizeReading::Ok)
            QCOMPARE(reading.sizeKb, sizeKb);
    }
};

// No application object is created, as nothing here uses widgets or an event loop. The moc include
// below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(tst_ProgramSplitter)
#include "tst_ProgramSplitter.moc"

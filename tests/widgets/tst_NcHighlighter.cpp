/*
 * Checks the colouring of NC programs at two levels: styleNcLine on a bare line, and the styles a
 * MemoEditor holds after painting. Both are turned into a string with one letter per byte by
 * letterOf, so an expected result can be read under its line. The editor tests have to paint
 * before they read styles, because lines are styled only when they are shown.
 */
#include "widgets/MemoEditor.h"
#include "widgets/NcHighlighter.h"

#include <QtTest>

#include <string>

using namespace prelvan;

namespace {

// One letter per style, so that a row shows the expected colouring under its line. Blanks after a
// word take the word's style.
char letterOf(int style)
{
    // The place of a letter is the number of its style, so the order here must follow the style
    // values. A number outside them gives '?', which no row expects.
    static const char letters[] = ".NGMXFC%";
    return style >= 0 && style < NcStyleCount ? letters[style] : '?';
}

// styleNcLine writes one style number for each byte of the line, so the buffer has exactly the
// line's size.
QByteArray stylesOf(const QByteArray& line)
{
    std::string styles(std::size_t(line.size()), '\0');
    styleNcLine(std::string_view(line.constData(), std::size_t(line.size())),
                reinterpret_cast<unsigned char*>(styles.data()));
    QByteArray letters;
    for (char s : styles)
        letters += letterOf(static_cast<unsigned char>(s));
    return letters;
}

QByteArray styledLine(MemoEditor& memo, int line)
{
    const long from =
        memo.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    // The end position lies before the line break, so CR and LF get no letter.
    const long to =
        memo.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    QByteArray letters;
    for (long at = from; at < to; ++at)
        letters += letterOf(
            int(memo.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(at))));
    return letters;
}

// Paints the editor as it would be shown; styling is asked for by painting.
void paint(MemoEditor& memo)
{
    // Grabbing renders the widget right away, without a window on screen or a wait for events.
    memo.grab();
}

void paintFrom(MemoEditor& memo, int firstLine)
{
    memo.setFirstVisibleLine(firstLine);
    paint(memo);
}

std::string numberedProgram(int lines)
{
    std::string text;
    for (int i = 1; i <= lines; ++i)
        text.append("N").append(std::to_string(i)).append(" G1 X").append(std::to_string(i)).append("\r\n");
    return text;
}

} // namespace

class tst_NcHighlighter : public QObject {
    Q_OBJECT
private slots:
    void stylesOfOneLine_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("styles");
        // "N10 " gives four N with its blank; X, Y and Z share one style, so their three words
        // make a single run of 14.
        QTest::newRow("block of words")
            << QByteArray("N10 G01 X-5.5 Y.5 Z+1 F200 M03") << QByteArray("NNNNGGGGXXXXXXXXXXXXXXFFFFFMMM");
        QTest::newRow("words written together")
            << QByteArray("N1G2X1I-2J0K5A90U3") << QByteArray("NNGGXXXXXXXXXXXXXX");
        // The Z10 inside the brackets is not taken for a word, and colouring goes on after the
        // closing one.
        QTest::newRow("comment to its bracket")
            << QByteArray("G0(SAFE Z10)X1") << QByteArray("GGCCCCCCCCCCXX");
        QTest::newRow("unclosed comment runs to the end") << QByteArray("M30 (END") << QByteArray("MMMMCCCC");
        QTest::newRow("percent line") << QByteArray("%N10 G1") << QByteArray("%%%%%%%");
        QTest::newRow("dollar line after blanks") << QByteArray("  $PROG1") << QByteArray("%%%%%%%%");
        QTest::newRow("percent inside a block is plain") << QByteArray("G1 %") << QByteArray("GGG.");
        QTest::newRow("lower case stays plain") << QByteArray("g01 x5 N1") << QByteArray(".......NN");
        // A sign alone does not make a number, so "Y-" stays plain like a bare letter.
        QTest::newRow("letter without a number") << QByteArray("X Y- G") << QByteArray("......");
        // K10 and X1 would be words by themselves, but each follows another letter and stays
        // plain.
        QTest::newRow("letter after a letter") << QByteArray("MAYAK10 AX1") << QByteArray("...........");
        QTest::newRow("other addresses stay plain")
            << QByteArray("T1 S500 D2 R5") << QByteArray(".............");
        // "Ж" and "я" are two bytes each in the editor's UTF-8.
        QTest::newRow("Cyrillic outside and inside a comment")
            << QByteArray("Ж X1 (я)") << QByteArray("...XXXCCCC");
        QTest::newRow("empty line") << QByteArray() << QByteArray();
    }
    void stylesOfOneLine()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, styles);
        QCOMPARE(stylesOf(line), styles);
    }

    void editorShowsTheStyles()
    {
        MemoEditor memo;
        memo.resize(400, 300);
        memo.setProgramText("%\r\nN10 G01 X5 (A)\r\nM30\r\n");
        paint(memo);
        QCOMPARE(styledLine(memo, 0), QByteArray("%"));
        QCOMPARE(styledLine(memo, 1), QByteArray("NNNNGGGGXXXCCC"));
        QCOMPARE(styledLine(memo, 2), QByteArray("MMM"));
        // Typing restyles the changed line.
        memo.insertAt(QStringLiteral("G1 "), 2, 0);
        // The new text has to be painted before its styles are read.
        paint(memo);
        QCOMPARE(styledLine(memo, 2), QByteArray("GGGMMM"));
    }

    // A long program is styled only where it is shown: jumping to its end leaves the middle plain
    // until it is scrolled into view.
    void onlyShownLinesAreStyled()
    {
        MemoEditor memo;
        memo.resize(400, 300);
        memo.setProgramText(numberedProgram(50000));
        paintFrom(memo, 0);
        QCOMPARE(styledLine(memo, 0), QByteArray("NNNGGGXX"));

        paintFrom(memo, 49990);
        QCOMPARE(styledLine(memo, 49995), QByteArray("NNNNNNNGGGXXXXXX"));
        // The line is "N25001 G1 X25001", 16 bytes that have not been shown yet, hence 16 dots.
        QCOMPARE(styledLine(memo, 25000), QByteArray("................"));

        paintFrom(memo, 24995);
        QCOMPARE(styledLine(memo, 25000), QByteArray("NNNNNNNGGGXXXXXX"));
        // Both jumps passed over this line without showing it.
        QCOMPARE(styledLine(memo, 10000), QByteArray("................"));
        // Back at the top the stretch below the first screen is styled as it comes.
        paintFrom(memo, 40);
        QCOMPARE(styledLine(memo, 45), QByteArray("NNNNGGGXXX"));
    }

    void plainWhenOff()
    {
        MemoEditor memo;
        memo.resize(400, 300);
        memo.setProgramText("N10 G01\r\n");
        paint(memo);
        QCOMPARE(styledLine(memo, 0), QByteArray("NNNNGGG"));
        // Switching off must also clear the styles already given: all seven bytes of "N10 G01" go
        // back to plain, and switching on again colours them with no change to the text.
        memo.setDecorated(false);
        paint(memo);
        QCOMPARE(styledLine(memo, 0), QByteArray("......."));
        memo.setDecorated(true);
        paint(memo);
        QCOMPARE(styledLine(memo, 0), QByteArray("NNNNGGG"));
    }
};

QTEST_MAIN(tst_NcHighlighter)
#include "tst_NcHighlighter.moc"

/*
 * Checks what a MemoEditor shows: the width of its line number margin, the font of its styles, the
 * place of the caret and the background of the caret's line. The texts come from lines(), and the
 * results are read from the widget, through Scintilla messages or from a picture of it. Scintilla
 * counts lines from 0, while goToLine() and caretLine() count from 1.
 */
#include "widgets/MemoEditor.h"
#include "widgets/NcHighlighter.h"

#include <QtTest>

#include <string>

using namespace prelvan;

namespace {

// Each line ends with CRLF, so the editor shows one line more than `count`, the last one empty.
std::string lines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "G1 X" + std::to_string(i) + "\r\n";
    return text;
}

int numberMarginWidth(const MemoEditor& memo)
{
    return memo.marginWidth(0);
}

} // namespace

class tst_MemoEditor : public QObject {
    Q_OBJECT
private slots:
    void lineNumberMarginFollowsTheLineCount()
    {
        MemoEditor memo;
        QCOMPARE(memo.marginType(0), QsciScintilla::NumberMargin);
        memo.setProgramText(lines(8)); // nine editor lines, the last one empty
        const int oneDigit = numberMarginWidth(memo);
        QVERIFY(oneDigit > 0);
        memo.setProgramText(lines(9));
        const int twoDigits = numberMarginWidth(memo);
        QVERIFY(twoDigits > oneDigit);
        // Typing a line break announces the change itself.
        memo.setProgramText(lines(98));
        // 98 lines make 99 in the editor, still two digits; the line break inserted next makes 100
        // and needs a third.
        QCOMPARE(numberMarginWidth(memo), twoDigits);
        memo.insertAt(QStringLiteral("\r\n"), 0, 0);
        QVERIFY(numberMarginWidth(memo) > twoDigits);
        memo.undo();
        QCOMPARE(numberMarginWidth(memo), twoDigits);
        memo.clearText();
        // An empty text still has one line, so the margin keeps room for one digit.
        QCOMPARE(numberMarginWidth(memo), oneDigit);

        memo.setDecorated(false);
        QCOMPARE(numberMarginWidth(memo), 0);
        memo.setDecorated(true);
        QCOMPARE(numberMarginWidth(memo), oneDigit);
    }

    // A font set on the editor reaches every coloured style and the margin, not only plain text.
    void fontReachesEveryStyle()
    {
        MemoEditor memo;
        memo.setProgramText(lines(5));
        const int before = numberMarginWidth(memo);
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPointSize(24);
        font.setBold(true);
        memo.setFont(font);
        QCOMPARE(memo.font().pointSize(), 24);
        // The casts pick the SendScintilla overload that takes a number and returns one.
        auto styleGet = [&](int message, int style) {
            return memo.SendScintilla(static_cast<unsigned int>(message), static_cast<unsigned long>(style));
        };
        // The weight is read from the editor instead of being written here as a number. The call
        // tip style, which must differ, shows that the weight really came from the bold font.
        const long boldWeight = styleGet(QsciScintillaBase::SCI_STYLEGETWEIGHT, prelvan::NcPlain);
        QVERIFY(boldWeight !=
                styleGet(QsciScintillaBase::SCI_STYLEGETWEIGHT, QsciScintillaBase::STYLE_CALLTIP));
        for (int style : {int(prelvan::NcPlain), int(prelvan::NcGWord), int(prelvan::NcComment),
                          int(prelvan::NcMarker), int(QsciScintillaBase::STYLE_LINENUMBER)}) {
            QCOMPARE(styleGet(QsciScintillaBase::SCI_STYLEGETSIZE, style), 24L);
            QCOMPARE(styleGet(QsciScintillaBase::SCI_STYLEGETWEIGHT, style), boldWeight);
        }
        QVERIFY(numberMarginWidth(memo) > before);
    }

    void goToLinePutsTheCaretOnTheLine_data()
    {
        // 1000 lines make 1001 in the editor: 5000 is brought down to 1001 and 0 up to 1.
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("caretLine");
        QTest::newRow("first") << 1 << 1;
        QTest::newRow("middle") << 600 << 600;
        QTest::newRow("empty last line") << 1001 << 1001;
        QTest::newRow("past the end") << 5000 << 1001;
        QTest::newRow("zero") << 0 << 1;
    }
    void goToLinePutsTheCaretOnTheLine()
    {
        QFETCH(int, asked);
        QFETCH(int, caretLine);
        MemoEditor memo;
        memo.resize(400, 300);
        memo.show();
        memo.setProgramText(lines(1000));
        memo.goToLine(asked);
        QCOMPARE(memo.caretLine(), caretLine);
        int line = -1, index = -1;
        memo.getCursorPosition(&line, &index);
        QCOMPARE(index, 0);
        const int first = memo.firstVisibleLine();
        const int onScreen = int(memo.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
        QVERIFY2(first <= caretLine - 1 && caretLine - 1 < first + onScreen,
                 qPrintable(QStringLiteral("first %1, on screen %2").arg(first).arg(onScreen)));
    }

    // The caret's line is drawn on its own background.
    void caretLineStandsOut()
    {
        MemoEditor memo;
        memo.resize(400, 300);
        memo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&memo));
        memo.setProgramText(lines(20));
        // Scintilla by default draws the caret line's background only while the editor has the
        // focus, so the window is made active first.
        QApplication::setActiveWindow(&memo);
        memo.goToLine(3); // takes the focus
        QTRY_VERIFY(memo.hasFocus());
        const QImage image = memo.viewport()->grab().toImage();
        const int lineHeight = int(memo.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
        const int x = image.width() - 10; // past the text, inside the lines
        QCOMPARE(image.pixelColor(x, lineHeight * 4 + lineHeight / 2), image.pixelColor(x, lineHeight / 2));
        QVERIFY(image.pixelColor(x, lineHeight * 2 + lineHeight / 2) != image.pixelColor(x, lineHeight / 2));
    }
};

QTEST_MAIN(tst_MemoEditor)
#include "tst_MemoEditor.moc"

/*
 * Drives the editor tools of the main form through its own buttons and menu actions: replace,
 * find, upper case and font choice. Every test builds a fresh Program, which adds text, caret and
 * dialog helpers to GuiFixture, and then uses a tool as a user would and reads the result back
 * from the memo. Font dialogs are answered from a queue in p.dialogs, which also collects messages
 * and errors for checking. The replace and upper-case tests are data driven, so one more case is
 * one more row.
 */
#include "app/MainWindow.h"
#include "app/ProgramBody.h"
#include "widgets/MemoEditor.h"
#include "widgets/ReplaceDialog.h"

#include "GuiFixture.h"

#include <QAction>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace prelvan;

namespace {

// The references are bound once, form from the app of the base fixture and then memo from form, so
// memo has to stay declared after form. They are not rebound later.
struct Program : GuiFixture {
    TForm1& form = *app->Form1;
    MemoEditor& memo = *ui<MemoEditor>(form, "memo1");

    void setText(const QString& text) { memo.setText(text); }
    QString text() const { return memo.text(); }
    // Everything in front of the caret, so a test can say where it stands in words.
    QString beforeCaret() const
    {
        // Scintilla positions count bytes, not characters, so the prefix is cut from the UTF-8
        // bytes and converted afterwards. After "Деталь Ж" the caret is at byte 15 (12 + 1 + 2)
        // though only 8 characters stand in front of it.
        const auto caret = std::size_t(memo.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
        const std::string_view all = memo.utf8Text();
        return QString::fromUtf8(all.data(), qsizetype(std::min(caret, all.size())));
    }
    // The dialog is looked up after the click, so this works whether or not it existed before. A
    // failing QVERIFY returns from this helper only; the calling test runs on with the failure
    // recorded.
    void openReplaceDialog(const QString& find, const QString& replacement)
    {
        ui<QToolButton>(form, "ToolButton9")->click();
        QVERIFY(ui<ReplaceDialog>(form, "ReplaceDialog1"));
        ui<ReplaceDialog>(form, "ReplaceDialog1")->FindEdit->setText(find);
        ui<ReplaceDialog>(form, "ReplaceDialog1")->ReplaceEdit->setText(replacement);
    }
};

} // namespace

class tst_EditorTools : public QObject {
    Q_OBJECT
private slots:
    void replaceChangesEveryOccurrence_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("replaceAllButton");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("beforeCaret"); // empty: nothing replaced, caret not moved

        const QString lines = QStringLiteral("X1 X2\r\nX3");
        // The Replace button is expected to change every match too, just like Replace All in the
        // next row. The caret ends right behind the last replacement, here between Y and 3.
        QTest::newRow("two lines, Replace button") << lines << "X"
                                                   << "Y" << false << "Y1 Y2\r\nY3"
                                                   << "Y1 Y2\r\nY";
        QTest::newRow("two lines, Replace All button") << lines << "X"
                                                       << "Y" << true << "Y1 Y2\r\nY3"
                                                       << "Y1 Y2\r\nY";
        // Goes aaaa, aaa, aa, a: each replacement can form a new match with the text behind it. A
        // single pass from left to right would stop at "aa".
        QTest::newRow("each search restarts at the top") << "aaaa"
                                                         << "aa"
                                                         << "a" << true << "a"
                                                         << "a";
        QTest::newRow("case differs: nothing replaced") << "G01"
                                                        << "g"
                                                        << "x" << false << "G01"
                                                        << "";
        QTest::newRow("search text absent") << "N10 G01"
                                            << "M30"
                                            << "M2" << true << "N10 G01"
                                            << "";
        // An empty search text matches at every position, so it has to count as nothing to
        // replace.
        QTest::newRow("empty search text") << "N10 G01"
                                           << ""
                                           << "M2" << true << "N10 G01"
                                           << "";
        QTest::newRow("Cyrillic text in front: caret counts characters")
            << QStringLiteral("Деталь X1\r\nX2 м") << "X" << QStringLiteral("Ж") << false
            << QStringLiteral("Деталь Ж1\r\nЖ2 м") << QStringLiteral("Деталь Ж1\r\nЖ");
        // The search text holds the line break itself, so a search that works line by line would
        // find nothing here.
        QTest::newRow("search across a line break") << "N1\r\nN2\r\nN3"
                                                    << "\r\nN"
                                                    << " " << false << "N1 2 3"
                                                    << "N1 2 ";
        // The counterpart of the "aaaa" row: restarting at the top would find the G1 just inserted
        // and never finish. A change to the search has to satisfy both rows.
        QTest::newRow("replacement containing the search text: each once")
            << "G1 X1 G1"
            << "G1"
            << "G1 G1" << true << "G1 G1 X1 G1 G1"
            << "G1 G1 X1 G1 G1";
        // The text must not pass through the code page on its way, or the sign between the two
        // matches would be lost.
        QTest::newRow("character the code page lacks survives")
            << QStringLiteral("X1 ∑ X2") << "X"
            << "U" << false << QStringLiteral("U1 ∑ U2") << QStringLiteral("U1 ∑ U");
    }
    void replaceChangesEveryOccurrence()
    {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        QFETCH(bool, replaceAllButton);
        QFETCH(QString, expected);
        QFETCH(QString, beforeCaret);

        Program p;
        p.setText(text);
        // Puts the caret behind the first character, so an unmoved caret differs from one sent to
        // the start or the end. Rows that replace nothing begin with an ASCII letter; only then do
        // byte position 1 and text.left(1) mean the same place.
        p.memo.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 1UL);
        p.openReplaceDialog(find, replacement);
        (replaceAllButton ? ui<ReplaceDialog>(p.form, "ReplaceDialog1")->ReplaceAllButton
                          : ui<ReplaceDialog>(p.form, "ReplaceDialog1")->ReplaceButton)
            ->click();

        QCOMPARE(p.text(), expected);
        QCOMPARE(p.beforeCaret(), beforeCaret.isEmpty() ? text.left(1) : beforeCaret);
        QCOMPARE(p.memo.hideSelection(), false);
        QVERIFY(p.dialogs.messages.isEmpty());
        QVERIFY(p.dialogs.errors.isEmpty());
        // Expected to stay false in all rows, including those where the text did change.
        QCOMPARE(p.form.TextChanged, false);
        // The whole replacement is one undo step.
        p.memo.undo();
        // In rows without a replacement this also requires that setText leaves no undo step, or
        // the undo would take away the loaded text.
        QCOMPARE(p.text(), text);
    }

    void replaceDialogIsModelessAndKept()
    {
        Program p;
        p.form.show();
        ui<QToolButton>(p.form, "ToolButton9")->click();
        ReplaceDialog* dialog = ui<ReplaceDialog>(p.form, "ReplaceDialog1");
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), QStringLiteral("ReplaceDialog1"));
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isModal());
        QVERIFY(p.form.isEnabled());
        // The pointer is used again after this click, so closing may only hide the dialog, not
        // delete it.
        dialog->CloseButton->click();
        QVERIFY(!dialog->isVisible());
        ui<QToolButton>(p.form, "ToolButton9")->click();
        // Comparing pointers shows that the same dialog comes back rather than a new one with the
        // same name.
        QCOMPARE(ui<ReplaceDialog>(p.form, "ReplaceDialog1"), dialog);
        QVERIFY(dialog->isVisible());
        // Text typed earlier is still there for the next replacement.
        dialog->FindEdit->setText("X");
        dialog->hide();
        ui<QToolButton>(p.form, "ToolButton9")->click();
        QCOMPARE(dialog->FindEdit->text(), QStringLiteral("X"));
        p.form.close();
    }

    void findNextSelectsWithoutChanging()
    {
        Program p;
        const QString text = QStringLiteral("g1 G1 X1\r\nG1 Y1");
        p.setText(text);
        // The UL suffix selects the integer overload; a plain 0 would also fit the overloads that
        // take a pointer.
        p.memo.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0UL);
        // The replacement differs from the search text, so a Find that also replaced would show up
        // in the text comparison below.
        p.openReplaceDialog("G1", "G2");
        QPushButton* findNext = ui<ReplaceDialog>(p.form, "ReplaceDialog1")->FindButton;

        // Skips "g1", whose case differs, and selects bytes 3 to 5. The caret stands at the end of
        // the match, so the next click searches on from 5 and finds the G1 at 10.
        findNext->click();
        QCOMPARE(p.beforeCaret(), QStringLiteral("g1 G1"));
        QCOMPARE(p.memo.selectedText(), QStringLiteral("G1"));
        findNext->click();
        QCOMPARE(p.beforeCaret(), QStringLiteral("g1 G1 X1\r\nG1"));
        findNext->click(); // from the end it starts over at the top
        QCOMPARE(p.beforeCaret(), QStringLiteral("g1 G1"));
        QCOMPARE(p.text(), text);

        ui<ReplaceDialog>(p.form, "ReplaceDialog1")->FindEdit->setText("M30");
        // With no match even after starting over, the caret stays where the last match left it,
        // and no message appears.
        findNext->click();
        QCOMPARE(p.beforeCaret(), QStringLiteral("g1 G1"));
        QVERIFY(p.dialogs.messages.isEmpty());
    }

    void upperCaseTouchesOnlyLatinLetters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("block with a Cyrillic letter")
            << QStringLiteral("g01 x-10.5 м") << QStringLiteral("G01 X-10.5 м");
        QTest::newRow("all Latin letters") << "abcdefghijklmnopqrstuvwxyz"
                                           << "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        // These two signs sit directly beside a and z in ASCII. A range test off by one would
        // shift them by 32 as well, giving @ and [.
        QTest::newRow("neighbours of a and z stay") << "`a z{"
                                                    << "`A Z{";
        // A general Unicode conversion such as QString::toUpper would change these letters, for
        // instance ß to SS, so only a to z may be converted.
        QTest::newRow("Cyrillic, accented and signs unchanged")
            << QStringLiteral("абв ёЁ é ß ∑ 1.5;") << QStringLiteral("абв ёЁ é ß ∑ 1.5;");
        QTest::newRow("every line") << "n10 g1\r\nm30\r\n"
                                    << "N10 G1\r\nM30\r\n";
        // Here the selection made by the test, 0 to 1, reaches past the end of the text.
        QTest::newRow("empty editor") << ""
                                      << "";
    }
    void upperCaseTouchesOnlyLatinLetters()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        Program p;
        p.setText(text);
        p.memo.selectRange(0, 1); // the selection plays no part
        ui<QToolButton>(p.form, "ToolButton5")->click();
        QCOMPARE(p.text(), expected);
        QCOMPARE(p.form.TextChanged, false);
        // One undo has to bring back the whole text, so the conversion must be a single undo step
        // even over several lines.
        p.memo.undo();
        QCOMPARE(p.text(), text);
    }

    void fontDialogStartsWithTheEditorFont()
    {
        Program p;
        const QFont before = p.memo.font();
        // No font is queued in p.dialogs yet, which is what makes this run a cancelled one.
        ui<QAction>(p.form, "fond")->trigger(); // cancelled
        QVERIFY(p.dialogs.lastInitialFont);
        // QFontInfo gives the font really used on this machine, so the comparison holds even where
        // the requested family is not installed.
        const QFontInfo offered(*p.dialogs.lastInitialFont);
        QCOMPARE(offered.family(), QFontInfo(before).family());
        QCOMPARE(offered.pixelSize(), 13);
        QCOMPARE(p.memo.font(), before);

        // Monospace may be only an alias. Resolving it first gives a real family name that can be
        // compared after the dialog.
        QFont chosen(QFontInfo(QFont(QStringLiteral("Monospace"))).family());
        chosen.setPointSize(17);
        chosen.setBold(true);
        p.dialogs.fonts.push_back(chosen);
        ui<QAction>(p.form, "fond")->trigger();
        QCOMPARE(p.memo.font().family(), chosen.family());
        QCOMPARE(p.memo.font().pointSize(), 17);
        QVERIFY(p.memo.font().bold());
        // The editor shows it, not only carries it.
        QCOMPARE(int(p.memo.SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, 0UL)), 17);

        // The next time the dialog starts from that choice.
        ui<QAction>(p.form, "fond")->trigger();
        QCOMPARE(p.dialogs.lastInitialFont->family(), chosen.family());
        QCOMPARE(p.dialogs.lastInitialFont->pointSize(), 17);
    }
};

// QTEST_MAIN supplies the application object that widgets need and runs the private slots, feeding
// each test from the slot of the same name ending in _data. The moc file is included because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_EditorTools)
#include "tst_EditorTools.moc"

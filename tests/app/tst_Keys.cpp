/*
 * Drives the main window through GuiFixture to check its keyboard access. Key presses, menu
 * letters, shortcuts and the go-to-line command are exercised, and results are read back from the
 * editor, from the window and from the fixture's scripted dialogs, which supply prepared answers
 * and record what was asked. A test therefore loads its text and queues its answers before it
 * triggers a command. The fixture is built afresh inside each test, so caret, undo history and
 * dialog records do not carry over.
 */
#include "GuiFixture.h"
#include "processing/ui/ParametersWindow.h"
#include "widgets/ReplaceDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QtTest>

using namespace prelvan;

namespace {

// Each line ends in CRLF, so the editor sees one more, empty line after the last: a count of 200
// gives 201 lines.
std::string numberedLines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text.append("N").append(std::to_string(i)).append(" G1\r\n");
    return text;
}

// The letter after a single "&" of a caption, or nothing.
QChar underlined(const QString& caption)
{
    // Stopping one short of the end keeps caption[i + 1] in range, so a trailing "&" counts as no
    // letter.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (caption[i + 1] != '&')
                return caption[i + 1].toUpper();
            // Steps over the second half of an escaped "&&". In "A && &b" the pair is passed and B
            // is returned.
            ++i;
        }
    }
    return QChar();
}

// Letters are compared in upper case, so "&Open" and "&other" clash. A failed check returns from
// this helper only; the calling test goes on but is still marked as failed.
void checkUnderlinedLettersDiffer(const QList<QAction*>& actions, const QString& where)
{
    QSet<QChar> seen;
    for (const QAction* action : actions) {
        if (action->isSeparator())
            continue;
        const QChar letter = underlined(action->text());
        QVERIFY2(!letter.isNull(), qPrintable(where + ": no underlined letter in " + action->text()));
        QVERIFY2(!seen.contains(letter), qPrintable(where + ": letter used twice, " + action->text()));
        seen << letter;
    }
}

} // namespace

class tst_Keys : public QObject {
    Q_OBJECT
private slots:
    // Keys pressed in the editor or on another control reach their command.
    void keysReachTheirCommands_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("command");
        const QList<std::pair<QKeySequence, QString>> keys = {
            {QKeySequence(Qt::CTRL | Qt::Key_O), "open"},
            {QKeySequence(Qt::CTRL | Qt::Key_S), "save"},
            {QKeySequence(Qt::CTRL | Qt::Key_P), "print"},
            {QKeySequence(Qt::CTRL | Qt::Key_H), "replace"},
            {QKeySequence(Qt::CTRL | Qt::Key_F), "replace"},
            {QKeySequence(Qt::Key_F3), "replace"},
            {QKeySequence(Qt::CTRL | Qt::Key_G), "go to line"},
            {QKeySequence(Qt::Key_F5), "run"},
            {QKeySequence(Qt::CTRL | Qt::Key_Z), "undo"},
            {QKeySequence(Qt::CTRL | Qt::Key_Y), "redo"},
        };
        // Ten keys in two places give twenty rows. The row name carries the place, and the test
        // reads it back from there, so the wording here and the check in the test must agree.
        for (const char* place : {"editor", "check box"})
            for (const auto& [key, command] : keys)
                QTest::addRow("%s in the %s", qPrintable(key.toString()), place) << key << command;
    }
    void keysReachTheirCommands()
    {
        QFETCH(QKeySequence, key);
        QFETCH(QString, command);
        const bool inEditor = QString::fromLatin1(QTest::currentDataTag()).endsWith("editor");
        GuiFixture f;
        TForm1& form = f.form();
        form.show();
        // Key shortcuts and keyboard focus depend on an active window, so the key must not be sent
        // before this.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        f.setText("N10 G1\r\n");
        // Undoing the text just set empties the editor and leaves one step for Ctrl+Y to bring
        // back.
        if (command == "redo")
            f.memo().undo();
        f.dialogs.choices = {prelvan::Dialogs::Answer::No}; // Open asks about the unsaved text first
        // The cast gives both branches a common type, as the two widget classes do not convert to
        // each other.
        QWidget* target = inEditor ? static_cast<QWidget*>(ui<MemoEditor>(form, "memo1"))
                                   : ui<QCheckBox>(form, "NomerKadra");
        target->setFocus();

        QTest::keySequence(target, key);

        if (command == "open")
            QCOMPARE(f.dialogs.openDialogs, 1);
        else if (command == "save")
            QCOMPARE(f.dialogs.saveDialogs, 1);
        else if (command == "print")
            QCOMPARE(f.dialogs.printDialogs, 1);
        else if (command == "replace")
            QVERIFY(ui<ReplaceDialog>(form, "ReplaceDialog1") &&
                    ui<ReplaceDialog>(form, "ReplaceDialog1")->isVisible());
        else if (command == "go to line")
            QVERIFY(f.dialogs.lastLineOffer.has_value());
        else if (command == "run")
            QCOMPARE(f.text(), std::string("\r\nN1G1\r\n"));
        else if (command == "undo")
            QCOMPARE(f.text(), std::string());
        else if (command == "redo")
            QCOMPARE(f.text(), std::string("N10 G1\r\n"));
        // A key must not set off the open command besides its own.
        if (command != "open")
            QCOMPARE(f.dialogs.openDialogs, 0);
        // Only a run may raise this flag; undo and redo must leave it down.
        if (command != "run")
            QVERIFY(!form.TextChanged);
        if (ui<ReplaceDialog>(form, "ReplaceDialog1"))
            ui<ReplaceDialog>(form, "ReplaceDialog1")->close();
    }

    void findNextGoesToTheNextOccurrence()
    {
        GuiFixture f;
        f.setText("G1 X1\r\nG1 X2\r\n");
        f.form().ToolButton9Click();
        ui<ReplaceDialog>(f.form(), "ReplaceDialog1")->FindEdit->setText(QStringLiteral("X"));
        // The search text has to outlive the closing of the dialog, since find next reads it from
        // there without showing the dialog again.
        ui<ReplaceDialog>(f.form(), "ReplaceDialog1")->close();
        ui<QAction>(f.form(), "findNextAction")->trigger();
        QCOMPARE(f.memo().selectedText(), QStringLiteral("X"));
        QCOMPARE(f.memo().caretLine(), 1);
        ui<QAction>(f.form(), "findNextAction")->trigger();
        QCOMPARE(f.memo().caretLine(), 2);
        QVERIFY(!ui<ReplaceDialog>(f.form(), "ReplaceDialog1")->isVisible());
    }

    void menusHaveDistinctUnderlinedLetters()
    {
        GuiFixture f;
        checkUnderlinedLettersDiffer(f.form().menuBar()->actions(), "menu bar");
        // Relies on each menu bar entry having a submenu. Letters need to differ only within one
        // menu, so each is checked separately.
        for (QAction* menu : f.form().menuBar()->actions())
            checkUnderlinedLettersDiffer(menu->menu()->actions(), menu->text());
    }

    // A key given to two commands would make Qt run neither.
    void noKeyIsTakenTwice()
    {
        GuiFixture f;
        QHash<QKeySequence, QString> owner;
        for (const QAction* action : f.form().findChildren<QAction*>()) {
            for (const QKeySequence& key : action->shortcuts()) {
                QVERIFY2(!owner.contains(key), qPrintable(key.toString() + ": " + owner.value(key) + " and " +
                                                          action->objectName()));
                owner.insert(key, action->objectName());
            }
        }
        // Guards against an empty pass: without it the test would succeed even if no action or
        // shortcut were found.
        QVERIFY(owner.contains(QKeySequence(Qt::CTRL | Qt::Key_G)));
    }

    void goToLineAsksForTheNumber()
    {
        GuiFixture f;
        f.setText(numberedLines(200));
        f.memo().goToLine(5);
        // One answer for two triggers: the second finds the list used up, which stands for a
        // cancelled dialog.
        f.dialogs.lineNumbers = {150};
        ui<QAction>(f.form(), "goToLineAction")->trigger();
        // The pair is the caret's current line and the highest line offered.
        QCOMPARE(f.dialogs.lastLineOffer, std::make_pair(5, 201)); // the empty last line can be reached
        QCOMPARE(f.memo().caretLine(), 150);
        ui<QAction>(f.form(), "goToLineAction")->trigger(); // cancelled
        QCOMPARE(f.memo().caretLine(), 150);
    }

    // A box that names a line offers to go there; OK leaves the caret where it was, except after a
    // failed run, which always shows its bad line.
    void boxNamingALineGoesThere_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("conversion");
        QTest::addColumn<int>("namedLine");
        QTest::addColumn<bool>("pressGoTo");
        const QString failing = QStringLiteral("N10 G1 X1\r\n\r\nN20 G1 X-\r\nN30 G1 X3\r\n");
        // The check mark has no code in Windows-1251, so the run is refused with a message, even
        // with no conversion chosen.
        const QString outsideCp1251 = QStringLiteral("N10 G1\r\nN20 G1 ✓\r\n");
        QTest::newRow("conversion error, go to the line") << failing << true << 3 << true;
        QTest::newRow("conversion error, OK") << failing << true << 3 << false;
        QTest::newRow("character outside 1251, go to the line") << outsideCp1251 << false << 2 << true;
    }
    void boxNamingALineGoesThere()
    {
        QFETCH(QString, text);
        QFETCH(bool, conversion);
        QFETCH(int, namedLine);
        QFETCH(bool, pressGoTo);
        GuiFixture f;
        if (conversion)
            f.app->Form2->PC_MAYAK->setChecked(true);
        f.memo().setText(text);
        f.memo().setCursorPosition(0, 0);
        f.dialogs.goToLineAnswers = {pressGoTo};
        f.form().ObrabotkaClick();
        const QStringList& shown = conversion ? f.dialogs.errors : f.dialogs.messages;
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.front().contains(QStringLiteral("Строка %1").arg(namedLine)),
                 qPrintable(shown.front()));
        QCOMPARE(f.memo().caretLine(), pressGoTo || conversion ? namedLine : 1);
        // Neither a failed nor a refused run may alter the text.
        QCOMPARE(f.memo().text(), text);
    }
};

QTEST_MAIN(tst_Keys)
#include "tst_Keys.moc"

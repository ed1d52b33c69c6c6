/*
 * Drives the main window's document commands (open, save, clear, undo, a processing run) and
 * checks the text, file name, counters, title and conversion buttons afterwards. Each test, and
 * each data row, builds its own GuiFixture with its own folder. Replies are put into f.dialogs
 * before the command that needs them: openNames and saveNames for the file dialogs, choices for
 * the question on unsaved changes, answers for yes-or-no questions. A file dialog that finds no
 * name left counts as cancelled, and many tests rely on that. The fixture also records the
 * questions, errors and dialogs shown, which tells a refused command from one that never asked.
 */
#include "GuiFixture.h"
#include "processing/ui/ParametersWindow.h"
#include "widgets/Cp1251.h"
#include "widgets/ReplaceDialog.h"

#include "TestFiles.h"
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>

#include <QtTest>

#include <sys/stat.h>

using namespace prelvan;

namespace {

using Answer = prelvan::Dialogs::Answer;

// Delivers the press at once, past the event queue, so the caller can read the counters on the
// next line. A key that types a character needs its text as well; Return works without it.
void pressKey(MemoEditor& memo, int key, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&memo, &press);
}

// Brings the conversion buttons into their state after a conversion run without running one: a
// conversion is chosen first, then the window is told that the run is done. Tests use it to see
// whether a command wrongly makes the conversions available again.
void disableConversions(TForm2& parameters)
{
    parameters.PC_MAYAK->setChecked(true);
    parameters.conversionRunDone();
}

// True needs all four buttons enabled. One disabled button is enough for false, so a negated call
// does not show that all of them are off.
bool conversionsEnabled(TForm2& parameters)
{
    for (QRadioButton* b : {parameters.PC_VM, parameters.PC_MAYAK, parameters.VM_MAYAK, parameters.MAYAK_VM})
        if (!b->isEnabled())
            return false;
    return true;
}

} // namespace

class tst_Documents : public QObject {
    Q_OBJECT
private slots:
    // Open, then Cancel in its dialog: the text with its undo history, the file, the counters,
    // the progress display and the conversion buttons all stay as they were.
    void openCancelledChangesNothing()
    {
        GuiFixture f;
        const QString path = f.dir.filePath("prog.nc");
        writeFile(path, "N1\r\nN2\r\n");
        f.dialogs.openNames = {path};
        f.form().ToolButton1Click();
        QTest::keyClicks(&f.memo(), "X");
        // Values that an opened file would not leave behind: this two-line text counts as 1, so a
        // 7 that survives shows the counters were not worked out again.
        ui<QLabel>(f.form(), "Panel1")->setText("7");
        f.form().setStatusPanelText(1, " Выполнено 100 %");
        ui<QProgressBar>(f.form(), "Indikator")->setValue(100);
        disableConversions(*f.app->Form2);
        // The typed X makes the text unsaved, so the question comes first; No goes on to the
        // dialog. The only name was used by the first open, so this second dialog is cancelled.
        f.dialogs.choices = {Answer::No};
        f.form().ToolButton1Click();
        QCOMPARE(f.dialogs.openDialogs, 2);
        QCOMPARE(QByteArray::fromStdString(f.text()), QByteArray("XN1\r\nN2\r\n"));
        QCOMPARE(ui<prelvan::ElidedLabel>(f.form(), "Label1")->text(), QDir::toNativeSeparators(path));
        QCOMPARE(f.form().currentFile(), path);
        QCOMPARE(ui<QLabel>(f.form(), "Panel1")->text(), QStringLiteral("7"));
        QCOMPARE(f.form().statusPanelText(1), QStringLiteral(" Выполнено 100 %"));
        QCOMPARE(ui<QProgressBar>(f.form(), "Indikator")->value(), 100);
        QVERIFY(!conversionsEnabled(*f.app->Form2));
        QVERIFY(f.form().hasUnsavedChanges());
        f.memo().undo();
        QCOMPARE(QByteArray::fromStdString(f.text()), QByteArray("N1\r\nN2\r\n"));
        QVERIFY(!f.form().hasUnsavedChanges()); // back at the text as opened
    }

    // With unsaved changes Open asks the close question first; only Yes or No go on to the dialog.
    void openAsksAboutUnsavedChangesFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveSucceeds");
        QTest::addColumn<bool>("opens");
        QTest::newRow("Отмена: no dialog, the text stays") << int(Answer::Cancel) << false << false;
        QTest::newRow("No: the file opens, nothing saved") << int(Answer::No) << false << true;
        QTest::newRow("Yes and saved: the file opens") << int(Answer::Yes) << true << true;
        QTest::newRow("Yes, save cancelled: the text stays") << int(Answer::Yes) << false << false;
    }
    void openAsksAboutUnsavedChangesFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, saveSucceeds);
        QFETCH(bool, opens);
        GuiFixture f;
        const QString other = f.dir.filePath("other.nc");
        const QString saved = f.dir.filePath("typed.nc");
        writeFile(other, "N5\r\n");
        QTest::keyClicks(&f.memo(), "N1");
        f.dialogs.choices = {Answer(answer)};
        // With Yes and no name here, the save dialog is cancelled. That has to stop the opening
        // too, or the typed text would be lost although the user asked to keep it.
        if (saveSucceeds)
            f.dialogs.saveNames = {saved};
        f.dialogs.openNames = {other};
        f.form().OpenClick();
        QCOMPARE(f.dialogs.questions.size(), 1);
        QCOMPARE(f.dialogs.openDialogs, opens ? 1 : 0);
        QCOMPARE(QByteArray::fromStdString(f.text()), opens ? QByteArray("N5\r\n") : QByteArray("N1"));
        QCOMPARE(f.form().hasUnsavedChanges(), !opens);
        // readFile gives "<missing>" for a file that is not there, so the rows without a save also
        // prove that nothing was written.
        QCOMPARE(readFile(saved), saveSucceeds ? QByteArray("N1") : QByteArray("<missing>"));
    }

    void openShowsPathAndCounts_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("panel1");
        QTest::addColumn<QByteArray>("editorText");
        QByteArray tenLines;
        for (int i = 1; i <= 10; ++i)
            tenLines += "N" + QByteArray::number(i) + "\r\n";
        // After opening, Panel1 shows the number of lines less one, and a break at the very end
        // starts no further line: ten lines ending in CRLF give 10 - 1 = 9, and an empty file
        // gives 0 - 1 = -1.
        QTest::newRow("ten lines") << tenLines << "9" << tenLines;
        QTest::newRow("empty file") << QByteArray() << "-1" << QByteArray();
        QTest::newRow("lone LF and lone CR breaks")
            << QByteArray("A\nB\rC") << "2" << QByteArray("A\r\nB\r\nC");
        // LF followed by CR is not read as a pair. It gives A, an empty line and B, so the count
        // is 3 - 1 = 2 and the editor holds two CRLF breaks.
        QTest::newRow("LF then CR is two breaks") << QByteArray("A\n\rB") << "2" << QByteArray("A\r\n\r\nB");
    }
    void openShowsPathAndCounts()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, panel1);
        QFETCH(QByteArray, editorText);
        GuiFixture f;
        const QString path = f.dir.filePath("prog.nc");
        writeFile(path, content);
        // A leftover count that opening has to set back to 0.
        ui<QLabel>(f.form(), "Panel2")->setText("12");
        f.dialogs.openNames = {path};
        f.form().OpenClick();
        QCOMPARE(QByteArray::fromStdString(f.text()), editorText);
        QCOMPARE(ui<prelvan::ElidedLabel>(f.form(), "Label1")->text(),
                 QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
        QCOMPARE(ui<QLabel>(f.form(), "Panel1")->text(), panel1);
        QCOMPARE(ui<QLabel>(f.form(), "Panel2")->text(), QStringLiteral("0"));
        QVERIFY(!f.form().TextChanged);
        // "[*]" is Qt's placeholder for the modified mark. windowTitle() returns it unchanged
        // whether or not the mark is shown, so the state is checked separately through
        // isWindowModified().
        QCOMPARE(f.form().windowTitle(), QStringLiteral("Прелван 1.6 — prog.nc[*]"));
        QVERIFY(!f.form().isWindowModified());
    }

    void unreadableFileIsReportedAndChangesNothing()
    {
        GuiFixture f;
        f.setText("G1\r\n");
        disableConversions(*f.app->Form2);
        const QString missing = f.dir.filePath("missing.nc");
        f.dialogs.choices = {Answer::No};
        f.dialogs.openNames = {missing};
        f.form().ToolButton1Click();
        QCOMPARE(f.dialogs.errors.size(), 1);
        QVERIFY(f.dialogs.errors.front().contains(missing));
        QCOMPARE(f.text(), std::string("G1\r\n"));
        QVERIFY(ui<prelvan::ElidedLabel>(f.form(), "Label1")->text().isEmpty());
        // The old text is still in the editor, so the buttons must stay as they were: turning them
        // on would allow a second conversion of a text already converted.
        QVERIFY(!conversionsEnabled(*f.app->Form2));
    }

    void everyByteRoundTrips()
    {
        GuiFixture f;
        QByteArray all;
        // CR and LF are left out because the editor turns a lone one into CRLF, and the saved file
        // would then differ from the one read. The other 254 values stay in, among them NUL and
        // 0x98, the one byte to which code page 1251 gives no character.
        for (int b = 0; b < 256; ++b)
            if (b != '\r' && b != '\n')
                all += char(b);
        all =
            "(\xCA\xEE\xEC\xEC\xE5\xED\xF2\xE0\xF0\xE8\xE9)\r\n" + all + "\r\nX\x98\x00Y"; // Cyrillic comment
        const QString in = f.dir.filePath("in.nc");
        const QString out = f.dir.filePath("out.nc");
        writeFile(in, all);
        f.dialogs.openNames = {in};
        f.form().ToolButton1Click();
        QVERIFY(f.memo().text().startsWith(QStringLiteral("(Комментарий)")));
        f.dialogs.saveNames = {out};
        f.form().ToolButton2Click();
        QCOMPARE(readFile(out), all);
        // No question means that each character made from a byte was also found writable as a
        // byte, 0x98 included.
        QVERIFY(f.dialogs.questions.isEmpty());
    }

    void saveWritesTheRunResultAndMarksItSaved()
    {
        GuiFixture f;
        const QString in = f.dir.filePath("lf.nc");
        const QString out = f.dir.filePath("result.nc");
        writeFile(in, "N10 G1\nN20 G2\n");
        f.dialogs.openNames = {in};
        f.form().ToolButton1Click();
        f.form().ObrabotkaClick();
        QVERIFY(f.form().hasUnsavedChanges());
        f.dialogs.saveNames = {out};
        f.form().SaveClick();
        // The run starts with an empty line, numbers the blocks from 1 and drops the blanks, so
        // "N10 G1" becomes "N1G1". The breaks are CRLF although the file came with LF.
        QCOMPARE(readFile(out), QByteArray("\r\nN1G1\r\nN2G2\r\n"));
        QVERIFY(!f.form().hasUnsavedChanges());
        QCOMPARE(f.form().currentFile(), out);
        QCOMPARE(f.form().windowTitle(), QStringLiteral("Прелван 1.6 — result.nc[*]"));
        // TextChanged is not the same as hasUnsavedChanges(): the save ends the unsaved state but
        // leaves this flag set.
        QVERIFY(f.form().TextChanged);
    }

    // The save dialog starts from the current file; an untitled text from the last folder used.
    void saveDialogStartsAtTheCurrentFile()
    {
        GuiFixture f;
        f.setText("N1");
        // No name is queued for the saves in this test, so each is cancelled; what counts is the
        // place where the dialog was told to start.
        f.form().SaveClick();
        QCOMPARE(f.dialogs.lastSaveStart, QString()); // no folder used yet
        const QString sub = f.dir.filePath("sub");
        QDir().mkpath(sub);
        const QString path = sub + "/prog.nc";
        writeFile(path, "N1\r\n");
        f.dialogs.openNames = {path};
        f.dialogs.choices = {Answer::No};
        f.form().OpenClick();
        // The cancelled save above chose no folder, so the first open dialog still has none to
        // start from.
        QCOMPARE(f.dialogs.lastOpenFolder, QString());
        f.form().SaveClick();
        QCOMPARE(f.dialogs.lastSaveStart, path);
        f.form().ToolButton6Click(); // Clear: untitled again
        f.form().SaveClick();
        QCOMPARE(f.dialogs.lastSaveStart, sub);
        f.dialogs.choices = {Answer::No};
        f.form().OpenClick();
        QCOMPARE(f.dialogs.lastOpenFolder, sub);
    }

    // Replacing an existing file asks; No goes back to the dialog, as a desktop save dialog does.
    void saveOverAnExistingFileAsks_data()
    {
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<int>("saveDialogs");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("Yes replaces it") << QList<bool>{true} << 1 << QByteArray("N1 new");
        // After No the save dialog opens again, finds no name left and counts as cancelled: two
        // dialogs, but one question.
        QTest::newRow("No, then the dialog is cancelled") << QList<bool>{false} << 2 << QByteArray("old");
        QTest::newRow("No, then Yes") << QList<bool>{false, true} << 2 << QByteArray("N1 new");
    }
    void saveOverAnExistingFileAsks()
    {
        QFETCH(QList<bool>, answers);
        QFETCH(int, saveDialogs);
        QFETCH(QByteArray, written);
        GuiFixture f;
        const QString existing = f.dir.filePath("existing.nc");
        writeFile(existing, "old");
        f.setText("N1 new");
        // One name goes with each answer, because each No brings the dialog back and it takes the
        // next name.
        for (bool answer : answers) {
            f.dialogs.saveNames.push_back(existing);
            f.dialogs.answers.push_back(answer);
        }
        f.form().SaveClick();
        QCOMPARE(f.dialogs.saveDialogs, saveDialogs);
        QCOMPARE(f.dialogs.questions.size(), answers.size());
        QVERIFY(f.dialogs.questions.front().contains(QDir::toNativeSeparators(existing)));
        QCOMPARE(readFile(existing), written);
        // The old content on disk means that nothing was saved, so the editor's text must still
        // count as unsaved.
        QCOMPARE(f.form().hasUnsavedChanges(), written == "old");
    }

    void saveCancelledWritesNothing()
    {
        GuiFixture f;
        f.setText("G1");
        f.form().ToolButton2Click();
        QCOMPARE(f.dialogs.saveDialogs, 1);
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList());
    }

    void failedSaveKeepsTheOldFile()
    {
        GuiFixture f;
        // A folder in place of the temporary file's folder: the save cannot complete, whoever we are.
        const QString blocked = f.dir.filePath("blocker");
        // The target's parent is a regular file, so nothing can be created below it. A folder
        // without write permission would not do here, since root may write to it all the same.
        writeFile(blocked, "a file, not a folder");
        f.setText("N1\r\n");
        f.dialogs.saveNames = {blocked + "/prog.nc"};
        f.form().ToolButton2Click();
        QCOMPARE(f.dialogs.errors.size(), 1);
        QVERIFY(f.dialogs.errors.front().contains(blocked + "/prog.nc"));
        QCOMPARE(readFile(blocked), QByteArray("a file, not a folder"));
        QVERIFY(f.form().hasUnsavedChanges());
        // A save that fails must not take over the chosen name, or the window would show a file
        // that does not exist.
        QVERIFY(f.form().currentFile().isEmpty());

        // Replacing an existing file with a read-only folder entry in its way fails the same way:
        // the old file stays whole.
        const QString existing = f.dir.filePath("existing.nc");
        writeFile(existing, "old content");
        QDir(f.dir.path()).mkdir("existing.nc.tmpdir");
        f.dialogs.saveNames = {existing + "/"};
        f.form().ToolButton2Click();
        QCOMPARE(readFile(existing), QByteArray("old content"));
    }

    // A FIFO under the chosen name is neither fed nor replaced by a regular file.
    void saveRefusesATargetThatIsNotARegularFile()
    {
        GuiFixture f;
        const QString fifo = f.dir.filePath("pipe");
        // Opening a FIFO for writing normally waits until someone reads from it. If the save
        // opened this one, the test would hang instead of failing.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        f.setText("N1\r\n");
        f.dialogs.saveNames = {fifo};
        // The user agrees to the replacement, so the refusal must come from the save itself and
        // not from the answer.
        f.dialogs.answers = {true}; // replace what is there
        f.form().ToolButton2Click();
        QCOMPARE(f.dialogs.errors.size(), 1);
        QVERIFY2(f.dialogs.errors.front().contains("не обычный файл"), qPrintable(f.dialogs.errors.front()));
        QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
    }

    void openRefusesAFileLargerThanTheLimit()
    {
        GuiFixture f;
        const QString path = f.dir.filePath("big.nc");
        writeFile(path, QByteArray(2000, 'G'));
        // Lowers the limit so that a file of 2000 bytes is already too large and the test needs no
        // huge one.
        qputenv("PRELVAN_MAX_TEXT_BYTES", "1000");
        f.dialogs.openNames = {path};
        f.form().ToolButton1Click();
        // The variable belongs to the whole process and must be removed before the checks: a
        // failed QCOMPARE leaves the function at once, and the small limit would then apply to the
        // tests after it.
        qunsetenv("PRELVAN_MAX_TEXT_BYTES");
        QCOMPARE(f.dialogs.errors.size(), 1);
        QVERIFY2(f.dialogs.errors.front().contains("2000 байт"), qPrintable(f.dialogs.errors.front()));
        QVERIFY(f.memo().isEmpty());
    }

    void saveAsksBeforeWritingCharactersTheCodePageLacks_data()
    {
        QTest::addColumn<bool>("agree");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("No writes nothing") << false << QByteArray("<missing>");
        QTest::newRow("Yes writes a question mark") << true << QByteArray("N1\r\nN2 (?)\r\n");
    }
    void saveAsksBeforeWritingCharactersTheCodePageLacks()
    {
        QFETCH(bool, agree);
        QFETCH(QByteArray, written);
        GuiFixture f;
        f.memo().insert(QStringLiteral("N1\r\nN2 (\u4E2D)\r\n")); // typed, not saved
        const QString out = f.dir.filePath("out.nc");
        f.dialogs.saveNames = {out};
        f.dialogs.answers = {agree};
        f.form().ToolButton2Click();
        QCOMPARE(f.dialogs.questions.size(), 1);
        QVERIFY(f.dialogs.questions.front().contains("Строка 2"));
        QCOMPARE(readFile(out), written);
        QVERIFY(f.form().hasUnsavedChanges()); // a "?" in the file is not what the editor holds
    }

    void clearAfterARun()
    {
        GuiFixture f;
        f.setText("N10\r\nN20\r\n");
        f.app->Form2->MAYAK_VM->setChecked(true);
        f.form().ObrabotkaClick();
        const std::string converted = f.text();
        f.form().ToolButton6Click();
        QVERIFY(f.memo().isEmpty());
        QVERIFY(ui<prelvan::ElidedLabel>(f.form(), "Label1")->text().isEmpty());
        QVERIFY(f.form().hasUnsavedChanges());
        QCOMPARE(f.form().windowTitle(), QStringLiteral("Прелван 1.6[*]"));
        QCOMPARE(ui<QLabel>(f.form(), "Panel1")->text(), QStringLiteral("0"));
        QCOMPARE(ui<QLabel>(f.form(), "Panel2")->text(), QStringLiteral("0"));
        QCOMPARE(ui<QProgressBar>(f.form(), "Indikator")->value(), 0);
        // Clear sets the progress bar back to 0 but leaves the run's last status text standing.
        QCOMPARE(f.form().statusPanelText(1), QStringLiteral(" Выполнено 100 %"));
        QVERIFY(conversionsEnabled(*f.app->Form2));
        // The blanks matter: kParametersAtStart has two after the colon and one at the end, this
        // text has one and none, so the two do not compare equal.
        QCOMPARE(f.form().statusPanelText(0), QStringLiteral(" Параметры: Не обрабатывать"));
        QVERIFY(f.form().TextChanged);

        // Undoing the Clear brings the converted text back, and it must not be converted twice.
        f.memo().undo();
        QCOMPARE(QByteArray::fromStdString(f.text()), QByteArray(converted.c_str()));
        QVERIFY(!f.app->Form2->MAYAK_VM->isEnabled());
        f.memo().redo();
        QVERIFY(f.memo().isEmpty());
        QVERIFY(conversionsEnabled(*f.app->Form2));
        // Clear and the run are separate undo steps. The first undo brings back the converted
        // text, the second the source, and the buttons must follow the text at each step.
        f.memo().undo();
        f.memo().undo(); // the run itself: the text is unconverted again
        QCOMPARE(QByteArray::fromStdString(f.text()), QByteArray("N10\r\nN20\r\n"));
        QVERIFY(conversionsEnabled(*f.app->Form2));
    }

    // Undo of Clear brings the file back with its text: name, path label, counters; Redo clears them.
    void undoOfClearBringsBackTheFile()
    {
        GuiFixture f;
        const QString path = f.dir.filePath("prog.nc");
        writeFile(path, "N1\r\nN2\r\nN3\r\n");
        f.dialogs.openNames = {path};
        f.form().ToolButton1Click();
        const auto& label = *ui<prelvan::ElidedLabel>(f.form(), "Label1");
        const auto& total = *ui<QLabel>(f.form(), "Panel1");
        const QString opened = total.text();
        const QString title = f.form().windowTitle();

        f.form().ToolButton6Click();
        QVERIFY(label.text().isEmpty());
        // Clear writes 0, whereas opening an empty file shows -1.
        QCOMPARE(total.text(), QStringLiteral("0"));
        f.memo().undo();
        QCOMPARE(QByteArray::fromStdString(f.text()), QByteArray("N1\r\nN2\r\nN3\r\n"));
        QCOMPARE(label.text(), QDir::toNativeSeparators(path));
        QCOMPARE(f.form().currentFile(), path);
        QCOMPARE(f.form().windowTitle(), title);
        QCOMPARE(total.text(), opened);
        // The undo returns to the text as opened, so the file counts as saved again without being
        // written.
        QVERIFY(!f.form().hasUnsavedChanges());
        f.memo().redo();
        QVERIFY(f.memo().isEmpty());
        QVERIFY(label.text().isEmpty());
        QVERIFY(f.form().currentFile().isEmpty());
        QCOMPARE(total.text(), QStringLiteral("0"));
    }

    // The run replaces the whole document at once, without the widget's per-change notices; it
    // stays one undoable step, and notices flow for the edits that follow.
    void runIsOneUndoStepAndLaterEditsAreStillNoticed()
    {
        GuiFixture f;
        f.setText("N10 G1 X1\r\nN20 G1 X2\r\n");
        f.form().ObrabotkaClick();
        const std::string processed = f.text();
        // Without a real change by the run, the undo and redo checks below would pass and prove
        // nothing.
        QVERIFY(processed != "N10 G1 X1\r\nN20 G1 X2\r\n");
        f.memo().undo();
        QCOMPARE(QByteArray::fromStdString(f.text()), QByteArray("N10 G1 X1\r\nN20 G1 X2\r\n"));
        f.memo().redo();
        QCOMPARE(f.text(), processed);

        int notices = 0;
        connect(&f.memo(), &QsciScintillaBase::SCN_MODIFIED, [&] { ++notices; });
        pressKey(f.memo(), Qt::Key_D, "D");
        // Scintilla may send several notices for one key, before and after the insertion, so the
        // exact number is not fixed here.
        QVERIFY(notices > 0);
    }

    // Every way of changing the text makes it unsaved; undoing back to the text as opened makes it
    // saved again.
    void everyChangeMakesTheTextUnsaved_data()
    {
        QTest::addColumn<int>("change");
        // The number selects a case of the switch in the test, so the two must be kept in step. A
        // number without a case changes nothing and fails at the first check after the switch.
        QTest::newRow("typing") << 0;
        QTest::newRow("replace") << 1;
        QTest::newRow("upper case") << 2;
        QTest::newRow("processing run") << 3;
        QTest::newRow("clear") << 4;
    }
    void everyChangeMakesTheTextUnsaved()
    {
        QFETCH(int, change);
        GuiFixture f;
        const QString path = f.dir.filePath("prog.nc");
        // Lower case on purpose: the upper case command would otherwise have nothing to change.
        writeFile(path, "n10 g1 x1\r\n");
        f.dialogs.openNames = {path};
        f.form().OpenClick();
        QVERIFY(!f.form().hasUnsavedChanges());
        switch (change) {
        case 0:
            QTest::keyClicks(&f.memo(), "X");
            break;
        case 1:
            f.form().ToolButton9Click();
            ui<ReplaceDialog>(f.form(), "ReplaceDialog1")->FindEdit->setText("g1");
            ui<ReplaceDialog>(f.form(), "ReplaceDialog1")->ReplaceEdit->setText("g2");
            f.form().ReplaceDialog1Replace();
            break;
        case 2:
            f.form().ToolButton5Click();
            break;
        case 3:
            f.form().ObrabotkaClick();
            break;
        case 4:
            f.form().ToolButton6Click();
            break;
        }
        QVERIFY(f.form().hasUnsavedChanges());
        QVERIFY(f.form().isWindowModified());
        // A single undo has to bring back the whole file text for each of the five rows, so a
        // command that split its work into several undo steps would fail here.
        f.memo().undo();
        QCOMPARE(QByteArray::fromStdString(f.text()), QByteArray("n10 g1 x1\r\n"));
        QVERIFY(!f.form().isWindowModified());
    }

    void undoingAConversionRunMakesTheConversionsAvailable()
    {
        GuiFixture f;
        TForm2& parameters = *f.app->Form2;
        parameters.PC_VM->setChecked(true);
        f.setText("N10G1X1.5\r\n");
        f.form().ObrabotkaClick();
        QVERIFY(!conversionsEnabled(parameters));
        f.memo().undo();
        QCOMPARE(f.text(), std::string("N10G1X1.5\r\n"));
        QVERIFY(conversionsEnabled(parameters));
        // Gives the redo a choice to take away: it must move the selection to Ne_obrabatyvat as
        // well as disable the buttons, or the next run would convert the text again.
        parameters.PC_VM->setChecked(true);
        f.memo().redo(); // converted again: no second conversion may follow
        QVERIFY(!conversionsEnabled(parameters));
        QVERIFY(parameters.Ne_obrabatyvat->isChecked());
    }

    // A long path is elided in the middle where the label has no room; the whole path is its tool tip.
    void longPathIsElidedWithTheWholePathAsToolTip()
    {
        GuiFixture f;
        // A folder name of 120 letters is still valid on common file systems, yet makes the path
        // wider than the label.
        const QString folder = f.dir.filePath(QString(120, QLatin1Char('d')));
        QDir().mkpath(folder);
        const QString path = folder + "/program-end.nc";
        writeFile(path, "N1\r\n");
        f.dialogs.openNames = {path};
        f.form().OpenClick();
        // The path can be shortened only to the width the label really has, so the window is shown
        // before the visible text is read.
        f.form().show();
        const auto& label = *ui<prelvan::ElidedLabel>(f.form(), "Label1");
        QCOMPARE(label.text(), QDir::toNativeSeparators(path));
        QCOMPARE(label.toolTip(), label.text());
        const QString shown = label.shownText();
        // 0x2026 is the ellipsis character, a single one and not three dots.
        QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
        QVERIFY(shown.endsWith("program-end.nc"));
        QVERIFY(label.fontMetrics().horizontalAdvance(shown) <= label.contentsRect().width());
        // The label must stay inside the window: a label that grew to fit the path would pass the
        // width check above.
        QVERIFY(label.geometry().right() < f.form().clientAreaSize().width());
    }

    void keyDownCountsLinesBeforeTheKeyActs()
    {
        GuiFixture f;
        f.setText("A\r\nB\r\nC");
        // Moves the caret behind the C, so that the keys act at the end of the text.
        f.memo().SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        pressKey(f.memo(), Qt::Key_Return);
        // The count is taken before the key acts and, unlike after opening, is not lessened by
        // one. Return still sees A, B and C, so 3. D sees a break at the end, which adds no line,
        // so 3 again. E sees the D on a line of its own, so 4.
        QCOMPARE(ui<QLabel>(f.form(), "Panel1")->text(), QStringLiteral("3"));
        pressKey(f.memo(), Qt::Key_D, "D");
        QCOMPARE(ui<QLabel>(f.form(), "Panel1")->text(), QStringLiteral("3"));
        pressKey(f.memo(), Qt::Key_E, "E");
        QCOMPARE(ui<QLabel>(f.form(), "Panel1")->text(), QStringLiteral("4"));
        QCOMPARE(QByteArray::fromStdString(f.text()), QByteArray("A\r\nB\r\nC\r\nDE"));
    }
};

QTEST_MAIN(tst_Documents)
#include "tst_Documents.moc"

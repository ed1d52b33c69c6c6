/*
 * Drives the split window from its size field to the part files on disk. The usual path puts text
 * in the editor, opens the window from the main form, sets the size and presses ButtonObpabotka;
 * the tests then read the numbered files and the scripted dialogs. Success shows a message and
 * hides the window, an empty editor receives an error text and hides it too, while refused input
 * or a file that cannot be created leaves it open. Messages and errors are collected in separate
 * lists, and several tests check that the other list stays empty.
 */
#include "GuiFixture.h"
#include "splitting/ui/SplitSettingsWindow.h"
#include "splitting/ui/SplitWindow.h"
#include "widgets/Cp1251.h"
#include "widgets/LongAction.h"
#include "widgets/WindowTexts.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace prelvan;

namespace {

// A program, with the split window's way in and its parts.
struct Fixture : GuiFixture {
    TForm5& form() { return *app->Form5; }
    // Takes code page 1251 bytes, not UTF-8. The name hides the base class's setText, so the call
    // to it is qualified.
    void setText(const QByteArray& cp1251) { GuiFixture::setText(cp1251.toStdString()); }
    // Opens the split window from the main window and presses "Обработка" with the given size.
    void split(const QString& size)
    {
        app->Form1->ToolButton8Click();
        form().Edit1->setText(size);
        form().ButtonObpabotka->click();
    }
    QByteArray part(int number) const
    {
        return readFile(QDir(splitFolder()).filePath(QString::number(number) + ".txt"));
    }
    // Only plain files are listed, so a folder that happens to be called 2.txt does not appear.
    // Names sort as text, which matches number order up to 9.txt; 10.txt would come before 2.txt.
    QStringList files() const { return QDir(splitFolder()).entryList({"*.txt"}, QDir::Files, QDir::Name); }
};

} // namespace

class tst_SplitWindow : public QObject {
    Q_OBJECT
private slots:
    // The window alone, over an editor and its long action, with scripted dialogs: no main window
    // and no program body.
    void builtAloneSplitsTheEditorText()
    {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        MemoEditor memo;
        prelvan::LongAction action(memo);
        TForm5 window(dialogs, action, dir.path(), QStringLiteral("Заголовок"));
        // For an empty editor the window emits its text instead of writing to the editor. With no
        // main window connected here, the spy shows what was sent.
        QSignalSpy forEditor(&window, &TForm5::textForEditor);

        memo.setProgramText("A\r\n\r\nB\r\n");
        window.Edit1->setText(QStringLiteral("0"));
        window.ButtonObpabotkaClick();
        QCOMPARE(readFile(dir.filePath("1.txt")), QByteArray("A\r\n"));
        QCOMPARE(readFile(dir.filePath("2.txt")), QByteArray("\r\nB\r\n"));
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY(dialogs.messages[0].startsWith(QStringLiteral(" Обработка завершена ")));
        QCOMPARE(forEditor.size(), 0);

        // An empty editor: the message is handed over for the editor, nothing is written.
        memo.clearText();
        window.ButtonObpabotkaClick();
        QCOMPARE(forEditor.size(), 1);
        // The signal carries code page 1251 bytes, so the expected message is converted before the
        // comparison.
        QCOMPARE(forEditor[0][0].toByteArray(),
                 QByteArray::fromStdString(prelvan::utf8ToCp1251(prelvan::kSplitEmptyTextMessage).bytes));
        // Still the one message of the first run: the text meant for the editor is not shown in a
        // dialog as well.
        QCOMPARE(dialogs.messages.size(), 1);
    }

    void controlsAsDesigned()
    {
        Fixture f;
        TForm5& form = f.form();
        QVERIFY(!form.isVisible());
        QCOMPARE(form.findChild<QGroupBox*>("GroupBox1"), form.GroupBox1);
        QCOMPARE(form.GroupBox1->title(), QString("Разбивка файла на несколько частей "));
        QCOMPARE(form.findChild<QRadioButton*>("RadioButton1"), form.RadioButton1);
        QCOMPARE(form.RadioButton1->text(), QString("На кол-во байт"));
        QVERIFY(form.RadioButton1->isChecked());
        QCOMPARE(form.findChild<QLineEdit*>("Edit1"), form.Edit1);
        QCOMPARE(form.Edit1->text(), QString("700"));
        QCOMPARE(form.findChild<QLabel*>("Label1"), form.Label1);
        QCOMPARE(form.Label1->text(), QString("1часть/Кбайт"));
        QCOMPARE(form.findChild<QPushButton*>("ButtonObpabotka"), form.ButtonObpabotka);
        QCOMPARE(form.ButtonObpabotka->text(), QString("Обработка"));
        QCOMPARE(form.findChild<QPushButton*>("ButtonNastroyka"), form.ButtonNastroyka);
        QCOMPARE(form.ButtonNastroyka->text(), QString("Настройка"));
    }

    void toolButtonShowsTheWindowWithTheTitleAndLeavesTheMainWindowUsable()
    {
        Fixture f;
        f.app->Form1->show();
        f.app->Form1->ToolButton8Click();
        QVERIFY(f.form().isVisible());
        // Being modal would block the main window, where the user edits the text that is to be
        // split.
        QVERIFY(!f.form().isModal());
        QCOMPARE(f.form().windowTitle(), Project1::Title());
        QVERIFY(f.app->Form1->isEnabled());
        f.form().ButtonNastroyka->click();
        QVERIFY(f.app->Form6->isVisible());
        QCOMPARE(f.app->Form6->windowTitle(), Project1::Title());
        QVERIFY(f.form().isVisible());
    }

    void runWritesPartsAndHidesTheWindow()
    {
        Fixture f;
        const QByteArray a(500, 'a'), b(500, 'b'), c(500, 'c');
        f.setText(a + "\r\n" + b + "\r\n" + c + "\r\n\xC0\xE1\r\n");
        f.split("1");
        QCOMPARE(f.files(), (QStringList{"1.txt", "2.txt"}));
        // Two lines make 1000 characters, above the 955 of size 1, so part 1 closes. The third
        // line brings part 2 to 500, which leaves room for the two Cyrillic letters.
        QCOMPARE(f.part(1), a + "\r\n" + b + "\r\n");
        QCOMPARE(f.part(2), c + "\r\n\xC0\xE1\r\n"); // Cyrillic back in code page 1251
        // The message names the folder the parts went to.
        QCOMPARE(f.dialogs.messages, QStringList{" Обработка завершена \n Части записаны в папку " +
                                                 QDir::toNativeSeparators(f.splitFolder() + "/") + " "});
        QVERIFY(f.dialogs.errors.isEmpty());
        QVERIFY(!f.form().isVisible());
        // The typed size survives hiding and does not fall back to the initial 700.
        QCOMPARE(f.form().Edit1->text(), QString("1"));
    }

    void secondShorterRunLeavesHigherPartsAlone()
    {
        Fixture f;
        f.setText("A\nB\nC");
        f.split("0");
        f.setText("X\nY");
        f.split("0");
        // The first run makes three parts and the second overwrites two of them. Old files are not
        // removed, so 3.txt still holds C and the folder mixes both runs.
        QCOMPARE(f.files(), (QStringList{"1.txt", "2.txt", "3.txt"}));
        QCOMPARE(f.part(1), QByteArray("X\r\n"));
        QCOMPARE(f.part(2), QByteArray("Y\r\n"));
        QCOMPARE(f.part(3), QByteArray("C\r\n"));
    }

    void emptyEditorGetsTheErrorTextAndNothingIsWritten()
    {
        Fixture f;
        f.split("700");
        // The error text takes the place of the empty content in the editor, which is why both
        // dialog lists stay empty below.
        QCOMPARE(QString::fromUtf8(ui<MemoEditor>(*f.app->Form1, "memo1")->text().toUtf8()),
                 QString(" Ошибка в редакторе: Возможно в поле редактирования пусто или одни пробелы"));
        QVERIFY(f.files().isEmpty());
        QVERIFY(f.dialogs.messages.isEmpty());
        QVERIFY(f.dialogs.errors.isEmpty());
        QVERIFY(!f.form().isVisible());
    }

    void refusedSizesWriteNothingAndKeepTheWindowOpen_data()
    {
        QTest::addColumn<QString>("size");
        // Input that is not a whole number is reported through errors, a whole number out of range
        // through messages; the flag picks which list must hold the single entry.
        QTest::addColumn<bool>("isConversionError");
        QTest::newRow("letters") << "abc" << true;
        QTest::newRow("empty field") << "" << true;
        QTest::newRow("fraction") << "1.5" << true;
        QTest::newRow("below 0") << "-1" << false;
        QTest::newRow("threshold beyond 32 bits") << "2248674" << false;
    }
    void refusedSizesWriteNothingAndKeepTheWindowOpen()
    {
        QFETCH(QString, size);
        QFETCH(bool, isConversionError);
        Fixture f;
        f.setText("N1\r\nN2\r\n");
        f.split(size);
        QVERIFY(f.files().isEmpty());
        QVERIFY(f.form().isVisible());
        // Unlike the empty-editor case, a refused size must leave the program text in the editor
        // untouched.
        QCOMPARE(ui<MemoEditor>(*f.app->Form1, "memo1")->text(), QString("N1\r\nN2\r\n"));
        const QStringList& shown = isConversionError ? f.dialogs.errors : f.dialogs.messages;
        const QStringList& silent = isConversionError ? f.dialogs.messages : f.dialogs.errors;
        QCOMPARE(shown.size(), 1);
        QVERIFY(silent.isEmpty());
        if (isConversionError)
            QVERIFY2(shown[0].contains("\"" + size + "\""), qPrintable(shown[0]));
        else
            QCOMPARE(shown[0], QString(" Размер части должен быть от 0 до 2248673 Кбайт "));
    }

    void charactersOutsideTheCodePageAreRefusedByLine()
    {
        Fixture f;
        // Set on the editor as a QString, because the fixture's setText takes code page 1251 bytes
        // and that code page has no check mark.
        ui<MemoEditor>(*f.app->Form1, "memo1")->setText(QString("N1\r\nN2 (✓)\r\nN3\r\n"));
        f.split("0");
        // At size 0 the first line alone would make a complete part, so an empty folder shows that
        // the text is checked before any part is written.
        QVERIFY(f.files().isEmpty());
        QCOMPARE(f.dialogs.messages.size(), 1);
        // Lines are counted from 1. The blank after the number keeps a line such as 20 from
        // matching.
        QVERIFY2(f.dialogs.messages[0].contains("Строка 2 "), qPrintable(f.dialogs.messages[0]));
        QVERIFY(f.form().isVisible());
    }

    void partThatCannotBeCreatedStopsTheRun()
    {
        Fixture f;
        // A folder where part 2 should be: its file cannot be created, whoever runs the test.
        QVERIFY(QDir(f.splitFolder()).mkdir("2.txt"));
        f.setText("A\nB\nC");
        f.split("0");
        // Part 1 was written before the failure and stays on disk; a stopped run is not rolled
        // back.
        QCOMPARE(f.part(1), QByteArray("A\r\n"));
        QVERIFY(!QFile::exists(QDir(f.splitFolder()).filePath("3.txt")));
        QCOMPARE(f.dialogs.errors.size(), 1);
        QVERIFY2(
            f.dialogs.errors[0].contains(QDir::toNativeSeparators(QDir(f.splitFolder()).filePath("2.txt"))),
            qPrintable(f.dialogs.errors[0]));
        QVERIFY(f.dialogs.messages.isEmpty());
        QVERIFY(f.form().isVisible());
    }

    void missingFolderIsACreationErrorWithTheFullPath()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath("file.txt"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The path leads through a plain file, so the folder cannot exist and cannot be created
        // either.
        const QString folder = dir.filePath("file.txt/sub");
        ScriptedDialogs dialogs;
        Project1 app(dialogs,
                     ProgramPlaces{folder, dir.filePath("settings.ini"), dir.filePath("machines.ini")});
        // Some text is needed, or the run would end with the empty-editor message before trying
        // any file. The size field keeps its initial 700, so the single line would go to 1.txt.
        ui<MemoEditor>(*app.Form1, "memo1")->setProgramText("N1\r\n");
        app.Form1->ToolButton8Click();
        app.Form5->ButtonObpabotka->click();
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY2(dialogs.errors[0].contains(QDir::toNativeSeparators(folder + "/1.txt")),
                 qPrintable(dialogs.errors[0]));
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(app.Form5->isVisible());
    }

    void storedOutputPathDoesNotMoveTheParts()
    {
        Fixture f;
        QTemporaryDir elsewhere;
        f.dialogs.saveNames.push_back(elsewhere.filePath("out.txt"));
        f.app->Form6->ButtonRedPapkuClick();
        f.setText("N1\r\n");
        f.split("700");
        QCOMPARE(f.part(1), QByteArray("N1\r\n"));
        // The path chosen in Form6 has no effect on the split, which wrote 1.txt to its own folder
        // and left this one empty.
        QVERIFY(QDir(elsewhere.path()).isEmpty());
    }

    void fixedFolderNamesTheProgramsPlace()
    {
#ifdef Q_OS_WIN
        QCOMPARE(TForm5::fixedSplitFolder(), QString("E:\\Прелван\\Пров\\"));
#else
        // Outside Windows the folder lies under the user's home, so the expected path is built at
        // run time.
        QCOMPARE(TForm5::fixedSplitFolder(), QDir::homePath() + "/Прелван/Пров/");
#endif
        ScriptedDialogs dialogs;
        // With empty places the window falls back on the fixed folder. Only the path is compared
        // and no split is run, so the test writes no parts there.
        Project1 app(dialogs, ProgramPlaces{});
        QCOMPARE(app.Form5->splitFolder(), TForm5::fixedSplitFolder());
    }
};

QTEST_MAIN(tst_SplitWindow)
#include "tst_SplitWindow.moc"

#include "GuiFixture.h"
#include "platform/Cp1251.h"
#include "processing/ParametersWindow.h"

#include "TestFiles.h"
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>

#include <QtTest>

namespace {

void pressKey(MemoEditor& memo, int key, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&memo, &press);
}

void disableConversions(TForm2& parameters)
{
    parameters.PC_MAYAK->setChecked(true);
    parameters.conversionRunDone();
}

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
    void openCancelledStillEmptiesAndEnables()
    {
        GuiFixture f;
        f.setText("G1\r\n");
        f.form().Label1->setText("old.nc");
        f.form().Panel1->setText("7");
        f.form().setStatusPanelText(1, " Выполнено 100 %");
        f.form().Indikator->setValue(100);
        disableConversions(*f.app->Form2);
        f.form().ToolButton1Click();
        QCOMPARE(f.dialogs.openDialogs, 1);
        QVERIFY(f.memo().isEmpty());
        QCOMPARE(f.form().Label1->text(), QStringLiteral("old.nc"));
        QCOMPARE(f.form().Panel1->text(), QStringLiteral("7"));
        QCOMPARE(f.form().statusPanelText(1), QString());
        QCOMPARE(f.form().Indikator->value(), 0);
        QVERIFY(conversionsEnabled(*f.app->Form2));
        QCOMPARE(f.form().statusPanelText(0), QStringLiteral(" Параметры: Не обрабатывать"));
    }

    void openShowsPathAndCounts_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("panel1");
        QTest::addColumn<QByteArray>("editorText");
        QByteArray tenLines;
        for (int i = 1; i <= 10; ++i)
            tenLines += "N" + QByteArray::number(i) + "\r\n";
        QTest::newRow("ten lines") << tenLines << "9" << tenLines;
        QTest::newRow("empty file") << QByteArray() << "-1" << QByteArray();
        QTest::newRow("lone LF and lone CR breaks")
            << QByteArray("A\nB\rC") << "2" << QByteArray("A\r\nB\r\nC");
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
        f.form().Panel2->setText("12");
        f.dialogs.openNames = {path};
        f.form().OpenClick();
        QCOMPARE(QByteArray::fromStdString(f.text()), editorText);
        QCOMPARE(f.form().Label1->text(), QFileInfo(path).absoluteFilePath());
        QCOMPARE(f.form().Panel1->text(), panel1);
        QCOMPARE(f.form().Panel2->text(), QStringLiteral("0"));
        QVERIFY(!f.form().TextChanged);
    }

    void unreadableFileIsReportedAndChangesNothingElse()
    {
        GuiFixture f;
        f.setText("G1\r\n");
        f.form().Label1->setText("old.nc");
        disableConversions(*f.app->Form2);
        const QString missing = f.dir.filePath("missing.nc");
        f.dialogs.openNames = {missing};
        f.form().ToolButton1Click();
        QCOMPARE(f.dialogs.errors.size(), 1);
        QVERIFY(f.dialogs.errors.front().contains(missing));
        QVERIFY(f.memo().isEmpty());
        QCOMPARE(f.form().Label1->text(), QStringLiteral("old.nc"));
        QVERIFY(!conversionsEnabled(*f.app->Form2));
    }

    void everyByteRoundTrips()
    {
        GuiFixture f;
        QByteArray all;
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
        QVERIFY(f.dialogs.questions.isEmpty());
    }

    void saveWritesTheRunResultAndOverwritesWithoutAQuestion()
    {
        GuiFixture f;
        const QString in = f.dir.filePath("lf.nc");
        const QString out = f.dir.filePath("result.nc");
        writeFile(in, "N10 G1\nN20 G2\n");
        writeFile(out, "something older and longer than the result");
        f.dialogs.openNames = {in};
        f.form().ToolButton1Click();
        f.form().ObrabotkaClick();
        f.dialogs.saveNames = {out};
        f.form().SaveClick();
        QCOMPARE(readFile(out), QByteArray("\r\nN1G1\r\nN2G2\r\n"));
        QVERIFY(f.dialogs.questions.isEmpty());
        QVERIFY(f.form().TextChanged); // a save does not clear it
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
        writeFile(blocked, "a file, not a folder");
        f.setText("N1\r\n");
        f.dialogs.saveNames = {blocked + "/prog.nc"};
        f.form().ToolButton2Click();
        QCOMPARE(f.dialogs.errors.size(), 1);
        QVERIFY(f.dialogs.errors.front().contains(blocked + "/prog.nc"));
        QCOMPARE(readFile(blocked), QByteArray("a file, not a folder"));

        // Replacing an existing file with a read-only folder entry in its way fails the same way:
        // the old file stays whole.
        const QString existing = f.dir.filePath("existing.nc");
        writeFile(existing, "old content");
        QDir(f.dir.path()).mkdir("existing.nc.tmpdir");
        f.dialogs.saveNames = {existing + "/"};
        f.form().ToolButton2Click();
        QCOMPARE(readFile(existing), QByteArray("old content"));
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
        f.memo().setText(QStringLiteral("N1\r\nN2 (\u4E2D)\r\n"));
        const QString out = f.dir.filePath("out.nc");
        f.dialogs.saveNames = {out};
        f.dialogs.answers = {agree};
        f.form().ToolButton2Click();
        QCOMPARE(f.dialogs.questions.size(), 1);
        QVERIFY(f.dialogs.questions.front().contains("Строка 2"));
        QCOMPARE(readFile(out), written);
    }

    void clearAfterARun()
    {
        GuiFixture f;
        f.setText("N10\r\nN20\r\n");
        f.form().Label1->setText("/tmp/prog.nc");
        f.app->Form2->MAYAK_VM->setChecked(true);
        f.form().ObrabotkaClick();
        f.form().ToolButton6Click();
        QVERIFY(f.memo().isEmpty());
        QVERIFY(f.form().Label1->text().isEmpty());
        QCOMPARE(f.form().Panel1->text(), QStringLiteral("0"));
        QCOMPARE(f.form().Panel2->text(), QStringLiteral("0"));
        QCOMPARE(f.form().Indikator->value(), 0);
        QCOMPARE(f.form().statusPanelText(1), QStringLiteral(" Выполнено 100 %"));
        QVERIFY(conversionsEnabled(*f.app->Form2));
        QCOMPARE(f.form().statusPanelText(0), QStringLiteral(" Параметры: Не обрабатывать"));
        QVERIFY(f.form().TextChanged);
    }

    // The run replaces the whole document at once, without the widget's per-change notices; it
    // stays one undoable step, and notices flow for the edits that follow.
    void runIsOneUndoStepAndLaterEditsAreStillNoticed()
    {
        GuiFixture f;
        f.setText("N10 G1 X1\r\nN20 G1 X2\r\n");
        f.form().ObrabotkaClick();
        const std::string processed = f.text();
        QVERIFY(processed != "N10 G1 X1\r\nN20 G1 X2\r\n");
        f.memo().undo();
        QCOMPARE(QByteArray::fromStdString(f.text()), QByteArray("N10 G1 X1\r\nN20 G1 X2\r\n"));
        f.memo().redo();
        QCOMPARE(f.text(), processed);

        int notices = 0;
        connect(&f.memo(), &QsciScintillaBase::SCN_MODIFIED, [&] { ++notices; });
        pressKey(f.memo(), Qt::Key_D, "D");
        QVERIFY(notices > 0);
    }

    void keyDownCountsLinesBeforeTheKeyActs()
    {
        GuiFixture f;
        f.setText("A\r\nB\r\nC");
        f.memo().SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        pressKey(f.memo(), Qt::Key_Return);
        QCOMPARE(f.form().Panel1->text(), QStringLiteral("3"));
        pressKey(f.memo(), Qt::Key_D, "D");
        QCOMPARE(f.form().Panel1->text(), QStringLiteral("3"));
        pressKey(f.memo(), Qt::Key_E, "E");
        QCOMPARE(f.form().Panel1->text(), QStringLiteral("4"));
        QCOMPARE(QByteArray::fromStdString(f.text()), QByteArray("A\r\nB\r\nC\r\nDE"));
    }
};

QTEST_MAIN(tst_Documents)
#include "tst_Documents.moc"

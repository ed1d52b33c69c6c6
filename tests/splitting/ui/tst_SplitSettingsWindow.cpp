/*
 * Exercises the window that shows and changes the stored output path, mostly inside a whole
 * program with scripted dialogs. Activating the window reads the path from the settings file into
 * Label1; ButtonRedPapku asks for a name, shows it and writes it back. Tests script a name before
 * each click that should choose one, and build a second window or program over the same settings
 * file to see what was really stored.
 */
#include "GuiFixture.h"
#include "splitting/ui/SplitSettingsWindow.h"
#include "splitting/ui/SplitWindow.h"

#include "TestFiles.h"
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <QtTest>

#include <memory>

using namespace prelvan;

namespace {

// The settings window of a program whose settings file is `settingsFile`.
struct Fixture : GuiFixture {
    explicit Fixture(const QString& settings) : GuiFixture(settings) {}
    TForm6& form() { return *app->Form6; }
    // Reaches the window the way a user does: split window, then "Настройка".
    void open()
    {
        app->Form5->show();
        app->Form5->ButtonNastroyka->click();
    }
};

} // namespace

class tst_SplitSettingsWindow : public QObject {
    Q_OBJECT
private slots:
    void controlsAsDesigned()
    {
        // Declared before the fixture, so the folder is removed only after the program that uses
        // it is gone.
        QTemporaryDir dir;
        Fixture f(dir.filePath("settings.ini"));
        TForm6& form = f.form();
        QVERIFY(!form.isVisible());
        // Each findChild check ties an object name to its member pointer, so a control renamed in
        // only one of the two places is noticed.
        QCOMPARE(form.findChild<QFrame*>("Panel1"), form.Panel1);
        QCOMPARE(form.findChild<QPushButton*>("ButtonRedEndFile"), form.ButtonRedEndFile);
        QCOMPARE(form.ButtonRedEndFile->text(), QString("Редактирование вставки в конец файла"));
        QCOMPARE(form.findChild<QPushButton*>("ButtonRedPapku"), form.ButtonRedPapku);
        QCOMPARE(form.ButtonRedPapku->text(), QString("Редактировать конечную папку "));
        QCOMPARE(form.findChild<QLabel*>("Label1"), form.Label1);
        QCOMPARE(form.findChild<QPlainTextEdit*>("Memo1"), form.Memo1);
        for (QWidget* control :
             QList<QWidget*>{form.ButtonRedEndFile, form.ButtonRedPapku, form.Label1, form.Memo1})
            QCOMPARE(control->parentWidget(), form.Panel1);
    }

    // The window alone with scripted dialogs: it reads and writes its settings file itself.
    void builtAloneKeepsThePath()
    {
        QTemporaryDir dir;
        const QString settings = dir.filePath("settings.ini");
        const QString chosen = dir.filePath("вывод.txt");
        ScriptedDialogs dialogs;
        {
            // The inner block destroys this window before the next one is built, so the second can
            // learn the path only from the settings file.
            TForm6 window(dialogs, settings, QStringLiteral("Заголовок"));
            window.show();
            QCOMPARE(window.windowTitle(), QStringLiteral("Заголовок"));
            dialogs.saveNames.push_back(chosen);
            window.ButtonRedPapkuClick();
            QCOMPARE(window.Label1->text(), chosen);
        }
        TForm6 again(dialogs, settings, QStringLiteral("Заголовок"));
        again.show();
        QCOMPARE(again.Label1->text(), chosen);
        QVERIFY(dialogs.errors.isEmpty());
    }

    void firstStartShowsAnEmptyLabel()
    {
        QTemporaryDir dir;
        Fixture f(dir.filePath("settings.ini"));
        f.open();
        QVERIFY(f.form().isVisible());
        QCOMPARE(f.form().windowTitle(), Project1::Title());
        QCOMPARE(f.form().Label1->text(), QString());
        QVERIFY(f.dialogs.errors.isEmpty());
    }

    void chosenPathIsStoredAndOutlivesTheProgram()
    {
        QTemporaryDir dir;
        const QString settings = dir.filePath("settings.ini");
        const QString chosen = dir.filePath("Пров/вывод.txt");
        {
            Fixture f(settings);
            f.open();
            // A save dialog takes its answer from this list, so the name has to be queued before
            // the click.
            f.dialogs.saveNames.push_back(chosen);
            f.form().ButtonRedPapku->click();
            QCOMPARE(f.dialogs.saveDialogs, 1);
            QCOMPARE(f.form().Label1->text(), chosen);
            QVERIFY(f.dialogs.errors.isEmpty());
        }
        // Only the key is looked for in the raw file. The value is checked through a second
        // program, since the file may store Cyrillic letters in an escaped form.
        QVERIFY(QString::fromUtf8(readFile(settings)).contains("pach"));
        Fixture again(settings);
        again.open();
        QCOMPARE(again.form().Label1->text(), chosen);
    }

    void labelIsReadAfreshOnEveryActivation()
    {
        QTemporaryDir dir;
        const QString settings = dir.filePath("settings.ini");
        Fixture f(settings);
        f.open();
        // Hidden first, so that the next open activates the window again and the changed file is
        // read.
        f.form().hide();
        writeFile(settings, "[Prelvan]\npach=/data/parts/out.txt\n");
        f.open();
        QCOMPARE(f.form().Label1->text(), QString("/data/parts/out.txt"));
    }

    void cancelAndTheEndOfFileButtonChangeNothing()
    {
        QTemporaryDir dir;
        const QString settings = dir.filePath("settings.ini");
        Fixture f(settings);
        f.dialogs.saveNames.push_back("/first/choice.txt");
        f.open();
        f.form().ButtonRedPapku->click();
        const QByteArray stored = readFile(settings);

        f.form().ButtonRedPapku->click(); // no name scripted: cancelled
        f.form().ButtonRedEndFile->click();
        // Both clicks on ButtonRedPapku count, the cancelled one too, while ButtonRedEndFile opens
        // no save dialog.
        QCOMPARE(f.dialogs.saveDialogs, 2);
        QCOMPARE(f.form().Label1->text(), QString("/first/choice.txt"));
        QCOMPARE(readFile(settings), stored);
        QVERIFY(f.dialogs.messages.isEmpty());
        QVERIFY(f.dialogs.errors.isEmpty());
    }

    void valueThatIsNotAStringIsReportedOnceAndKeepsTheLabel()
    {
        QTemporaryDir dir;
        const QString settings = dir.filePath("settings.ini");
        writeFile(settings, "[Prelvan]\npach=/a/b.txt\n");
        Fixture f(settings);
        f.open();
        QCOMPARE(f.form().Label1->text(), QString("/a/b.txt"));
        f.form().hide();

        writeFile(settings, "[Prelvan]\npach=/a, /b\n"); // reads back as a list
        f.open();
        // This activation meets the same bad value but must add no second error. Otherwise closing
        // the message box would activate the window and bring up the next box, without end.
        f.form().FormActivate(); // coming back from the error's own message box
        QCOMPARE(f.dialogs.errors.size(), 1);
        QVERIFY2(f.dialogs.errors[0].contains("pach"), qPrintable(f.dialogs.errors[0]));
        QCOMPARE(f.form().Label1->text(), QString("/a/b.txt"));
    }

    void storeThatCannotBeWrittenIsReportedAndTheLabelShowsTheChoice()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("file.txt"), "x");
        // file.txt is a plain file, so no folder can exist beneath it and the write fails whatever
        // rights the test runs with.
        const QString settings = dir.filePath("file.txt/sub/settings.ini");
        Fixture f(settings);
        f.open();
        f.dialogs.saveNames.push_back("/new/path.txt");
        f.form().ButtonRedPapku->click();
        QCOMPARE(f.form().Label1->text(), QString("/new/path.txt"));
        // One error in all: opening the window over the unreachable file was silent, and only the
        // failed write is reported.
        QCOMPARE(f.dialogs.errors.size(), 1);
        QVERIFY2(f.dialogs.errors[0].contains("file.txt"), qPrintable(f.dialogs.errors[0]));
    }

    void saveDialogStartsFromTheLastChoiceOfThisSession()
    {
        // The scripted dialogs do not record the initial name, so look at it through a subclass.
        struct RecordingDialogs : ScriptedDialogs {
            QStringList initialNames;
            QString getSaveFileName(QWidget* parent, const QString& initial) override
            {
                initialNames << initial;
                return ScriptedDialogs::getSaveFileName(parent, initial);
            }
        } dialogs;
        QTemporaryDir dir;
        writeFile(dir.filePath("settings.ini"), "[Prelvan]\npach=/stored/before.txt\n");
        // Built directly instead of through Fixture, so that the program talks to the recording
        // dialogs.
        Project1 app(dialogs,
                     ProgramPlaces{dir.path(), dir.filePath("settings.ini"), dir.filePath("machines.ini")});
        // One name for two clicks: the first takes it, the second is cancelled but still records
        // the name it started from.
        dialogs.saveNames.push_back("/chosen/now.txt");
        app.Form6->show();
        app.Form6->ButtonRedPapku->click();
        app.Form6->ButtonRedPapku->click();
        // The first dialog starts empty although the settings file holds a path, so only a choice
        // made in this session is offered again.
        QCOMPARE(dialogs.initialNames, (QStringList{QString(), "/chosen/now.txt"}));
    }
};

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(tst_SplitSettingsWindow)
#include "tst_SplitSettingsWindow.moc"

// Long actions worked off the GUI thread give what the same action gives done at once, keep the
// other commands away while they run, and let the window close only after them.
#include "GuiFixture.h"
#include "LongActionProbe.h"
#include "TestFiles.h"
#include "processing/ui/ParametersWindow.h"
#include "splitting/ui/SplitWindow.h"
#include "widgets/LongAction.h"
#include "widgets/ReplaceDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>

using namespace prelvan;

namespace {

using Action = std::function<void(GuiFixture&)>;

// Everything an action leaves for the user to see.
struct Outcome {
    QByteArray text;
    QStringList panels; // Panel1, Panel2, the three status panels, the bar's value
    QStringList said;   // messages, questions and errors
    bool textChanged = false;

    bool operator==(const Outcome&) const = default;
};

QByteArray textOf(GuiFixture& f)
{
    return QByteArray::fromStdString(f.text());
}

Outcome outcomeOf(GuiFixture& f)
{
    TForm1& w = f.form();
    return {
        textOf(f),
        {ui<QLabel>(w, "Panel1")->text(), ui<QLabel>(w, "Panel2")->text(), w.statusPanelText(0),
         w.statusPanelText(1), w.statusPanelText(2),
         QString::number(ui<QProgressBar>(w, "Indikator")->value())},
        // The temporary folder differs from fixture to fixture.
        (f.dialogs.messages + f.dialogs.questions + f.dialogs.errors).replaceInStrings(f.dir.path(), "<dir>"),
        w.TextChanged};
}

// Runs the action and waits for it to end; off the GUI thread when `threaded`.
void perform(GuiFixture& f, bool threaded, const Action& action)
{
    prelvan::LongAction& long_ = f.form().longAction();
    long_.setSynchronousLimit(threaded ? 0 : std::size_t(-1));
    QSignalSpy finished(&long_, &prelvan::LongAction::finished);
    action(f);
    // An action may go on with another one (Save: convert, then write).
    while (threaded && long_.isRunning())
        QVERIFY(finished.wait(60000));
}

void pressKey(MemoEditor& memo, int key, Qt::KeyboardModifiers modifiers, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&memo, &press);
}

// Tells when a window is hidden.
class HideWatch : public QObject {
    Q_OBJECT
public:
    explicit HideWatch(QWidget& window) { window.installEventFilter(this); }
signals:
    void hidden();

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            emit hidden();
        return false;
    }
};

const std::string kProgram = "N10 G1 X1 Y2\r\n\r\nn20 g1 x1.5\r\nN30 G2 X2 Y3 I1 J0\r\n";

// Whether every line of the text has its place on the screen, and the caret's line is in view.
void verifyWholeTextShown(MemoEditor& memo)
{
    const int last = memo.lineCount() - 1;
    QCOMPARE(memo.SendScintilla(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(last)),
             long(last));
    const int caret = memo.caretLine() - 1;
    const int first = memo.firstVisibleLine();
    QVERIFY(caret >= first);
    QVERIFY(caret < first + int(memo.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN)));
}

// A PC program with a number the conversion cannot read on line 4, long enough to scroll.
std::string programFailingOnLine4()
{
    std::string program = "%\r\nN5 G90\r\nN10 G0 X0 Y0\r\nN20 G1 X- Y5\r\n";
    for (int block = 30; block < 400; block += 10) {
        program += 'N';
        program += std::to_string(block);
        program += " G1 X1 Y2\r\n";
    }
    return program;
}

// A program of about 3 MB: long enough for every action to ask many times whether to stop.
std::string largeProgram()
{
    std::string program;
    for (int i = 0; i < 150000; ++i)
        program += "N10 G1 X1.5 Y2 (a)\r\n";
    return program;
}

// Where a work is held for the cancel: the step of the action, and the question in it or the
// first question asked in a phase.
struct HoldAt {
    int step = 1;
    int question = 0;
    QString phase = {};
    bool allWritten = false; // the first question once the work reports 100 %

    bool operator()(const prelvan::ActionProgress& progress, int stepNow, int questionNow) const
    {
        if (stepNow != step)
            return false;
        if (allWritten)
            return progress.percent() == 100;
        return phase.isEmpty() ? questionNow == question : progress.phase() == phase;
    }
};

enum class CancelBy { Button, Esc, ReplaceDialog };

// What of the window and its files a cancelled action must leave as it was.
struct Untouched {
    QByteArray text;
    bool unsaved = false;
    QString file;
    QString label;
    QString panel1, panel2;
    bool textChanged = false;
    bool conversionsOffered = false;
    QStringList folder; // the split folder's names and contents
    QByteArray savedFile;
};

QStringList folderOf(const QString& path)
{
    QStringList entries;
    const QDir dir(path);
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
        entries << name + '=' + QString::fromLatin1(readFile(dir.filePath(name)).left(40));
    return entries;
}

Untouched untouchedOf(GuiFixture& f)
{
    TForm1& w = f.form();
    return {textOf(f),
            w.hasUnsavedChanges(),
            w.currentFile(),
            ui<prelvan::ElidedLabel>(w, "Label1")->text(),
            ui<QLabel>(w, "Panel1")->text(),
            ui<QLabel>(w, "Panel2")->text(),
            w.TextChanged,
            f.app->Form2->PC_VM->isEnabled(),
            folderOf(f.splitFolder()),
            readFile(f.dir.filePath("saved.nc"))};
}

} // namespace

Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(HoldAt)
Q_DECLARE_METATYPE(CancelBy)

class tst_LongActions : public QObject {
    Q_OBJECT
private slots:
    void sameOutcomeOnTheWorkerThread_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<Action>("action");
        const QByteArray program = QByteArray::fromStdString(kProgram);
        auto runWith = [](const char* button) {
            return Action([button](GuiFixture& f) {
                f.app->Form2->findChild<QRadioButton*>(button)->setChecked(true);
                f.form().ObrabotkaClick();
            });
        };
        QTest::newRow("clean-up run") << program << runWith("Ne_obrabatyvat");
        QTest::newRow("run with PC to MAYAK") << program << runWith("PC_MAYAK");
        QTest::newRow("run with PC to VM") << program << runWith("PC_VM");
        QTest::newRow("run with VM to MAYAK") << QByteArray("N10G1X12500Y-300\r\n") << runWith("VM_MAYAK");
        QTest::newRow("run with MAYAK to VM") << program << runWith("MAYAK_VM");
        QTest::newRow("failing run names the line")
            << QByteArray("N10 G1 X1\r\n\r\nN20 G1 X-\r\n") << runWith("PC_MAYAK");
        QTest::newRow("run refuses text outside the code page")
            << QByteArray("N10\r\nN20 (\xE4\xB8\xAD)\r\n") << runWith("PC_MAYAK");
        QTest::newRow("replace all") << program << Action([](GuiFixture& f) {
            f.form().ToolButton9Click();
            ui<ReplaceDialog>(f.form(), "ReplaceDialog1")->setFindText(QStringLiteral("G1"));
            ui<ReplaceDialog>(f.form(), "ReplaceDialog1")->setReplaceText(QStringLiteral("G01"));
            f.form().ReplaceDialog1Replace();
        });
        QTest::newRow("replace all finding nothing") << program << Action([](GuiFixture& f) {
            f.form().ToolButton9Click();
            ui<ReplaceDialog>(f.form(), "ReplaceDialog1")->setFindText(QStringLiteral("Q7"));
            f.form().ReplaceDialog1Replace();
        });
        QTest::newRow("upper case") << program << Action([](GuiFixture& f) { f.form().ToolButton5Click(); });
        QTest::newRow("open") << QByteArray() << Action([](GuiFixture& f) {
            const QString file = f.dir.filePath("in.nc");
            writeFile(file, "N1 G1\nN2 G2\r\n\xC0\xE1\r");
            f.dialogs.openNames = {file};
            f.form().ToolButton1Click();
        });
        QTest::newRow("open of a missing file") << program << Action([](GuiFixture& f) {
            f.dialogs.openNames = {f.dir.filePath("missing.nc")};
            f.form().ToolButton1Click();
        });
        QTest::newRow("split") << program << Action([](GuiFixture& f) {
            f.app->Form5->Edit1->setText(QStringLiteral("0"));
            f.app->Form5->ButtonObpabotkaClick();
        });
    }

    // The same action, done at once and on the worker thread, leaves the same text, counters,
    // status texts and messages; a run, a Replace All and Upper case stay one undo step.
    void sameOutcomeOnTheWorkerThread()
    {
        QFETCH(QByteArray, input);
        QFETCH(Action, action);
        Outcome outcomes[2];
        QByteArray undone[2];
        for (const bool threaded : {false, true}) {
            GuiFixture f;
            f.memo().setText(QString::fromUtf8(input));
            perform(f, threaded, action);
            outcomes[threaded] = outcomeOf(f);
            f.memo().undo();
            undone[threaded] = textOf(f);
            QCOMPARE(ui<QPushButton>(f.form(), "Obrabotka")->isEnabled(), true);
            QVERIFY(!f.memo().isReadOnly());
        }
        QCOMPARE(outcomes[1].text, outcomes[0].text);
        QCOMPARE(outcomes[1].panels, outcomes[0].panels);
        QCOMPARE(outcomes[1].said, outcomes[0].said);
        QCOMPARE(outcomes[1].textChanged, outcomes[0].textChanged);
        QCOMPARE(undone[1], undone[0]);
        QCOMPARE(outcomes[0].panels[4], QString()); // no phase text left behind
    }

    void theSplitWritesTheSamePartsOnTheWorkerThread()
    {
        QByteArray parts[2];
        for (const bool threaded : {false, true}) {
            GuiFixture f;
            f.setText(kProgram);
            f.app->Form5->Edit1->setText(QStringLiteral("0"));
            perform(f, threaded, [](GuiFixture& g) { g.app->Form5->ButtonObpabotkaClick(); });
            QFile part;
            for (int i = 1;
                 (part.setFileName(f.dir.filePath(QStringLiteral("parts/%1.txt").arg(i))), part.exists());
                 ++i) {
                QVERIFY(part.open(QIODevice::ReadOnly));
                parts[threaded] += part.readAll() + '|';
                part.close();
            }
        }
        QVERIFY(parts[0].count('|') > 1);
        QCOMPARE(parts[1], parts[0]);
    }

    // A run's result is one step back and forth; edits made after it are undone first, and the
    // keyboard's Undo and Redo take the same way.
    void undoAndRedoWalkEditsThenTheWholeTextChange()
    {
        GuiFixture f;
        f.memo().setProgramText(kProgram, false);
        const QByteArray original = textOf(f);
        perform(f, true, [](GuiFixture& g) { g.form().ObrabotkaClick(); });
        const QByteArray processed = textOf(f);
        QVERIFY(processed != original);
        f.memo().SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        pressKey(f.memo(), Qt::Key_D, Qt::NoModifier, "D");
        QCOMPARE(textOf(f), processed + "D");

        pressKey(f.memo(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(textOf(f), processed);
        pressKey(f.memo(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(textOf(f), original);
        QVERIFY(!f.memo().canUndo());
        pressKey(f.memo(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(textOf(f), processed);
        f.memo().redo();
        QCOMPARE(textOf(f), processed + "D");
        QVERIFY(!f.memo().canRedo());

        // An edit after stepping back ends what could be redone.
        f.memo().undo();
        f.memo().undo();
        QCOMPARE(textOf(f), original);
        pressKey(f.memo(), Qt::Key_E, Qt::NoModifier, "E");
        QVERIFY(!f.memo().canRedo());
        f.memo().redo();
        QCOMPARE(textOf(f), "E" + original);
    }

    void openingDropsTheHistory()
    {
        GuiFixture f;
        f.setText(kProgram);
        perform(f, true, [](GuiFixture& g) { g.form().ObrabotkaClick(); });
        const QString file = f.dir.filePath("in.nc");
        writeFile(file, "N1\r\n");
        f.dialogs.choices = {prelvan::Dialogs::Answer::No}; // the run's result is not kept
        f.dialogs.openNames = {file};
        perform(f, true, [](GuiFixture& g) { g.form().ToolButton1Click(); });
        QCOMPARE(textOf(f), QByteArray("N1\r\n"));
        QVERIFY(!f.memo().canUndo());
    }

    void commandsAreDisabledWhileAnActionRuns()
    {
        GuiFixture f;
        f.setText(kProgram);
        f.form().ToolButton9Click();
        TForm1& w = f.form();
        prelvan::LongAction& action = w.longAction();
        action.setSynchronousLimit(0);
        QSignalSpy finished(&action, &prelvan::LongAction::finished);
        w.ObrabotkaClick();
        QVERIFY(action.isRunning());

        const QList<QWidget*> commands{
            ui<QToolButton>(w, "ToolButton1"), ui<QToolButton>(w, "ToolButton2"),
            ui<QToolButton>(w, "ToolButton3"), ui<QToolButton>(w, "ToolButton4"),
            ui<QToolButton>(w, "ToolButton6"), ui<QToolButton>(w, "ToolButton9"),
            ui<QToolButton>(w, "ToolButton5"), ui<QToolButton>(w, "ToolButton8"),
            ui<QPushButton>(w, "Obrabotka"),   ui<ReplaceDialog>(w, "ReplaceDialog1")->ReplaceAllButton,
            f.app->Form5->ButtonObpabotka};
        for (QWidget* command : commands)
            QVERIFY2(!command->isEnabled(), qPrintable(command->objectName()));
        for (QAction* command : {ui<QAction>(w, "Open"), ui<QAction>(w, "Save"), ui<QAction>(w, "Print"),
                                 ui<QAction>(w, "Parametry")})
            QVERIFY2(!command->isEnabled(), qPrintable(command->objectName()));
        QVERIFY(ui<MemoEditor>(w, "memo1")->isReadOnly());
        QCOMPARE(w.statusPanelText(2), QStringLiteral("Обработка…"));
        // The bar lies over that panel, so it carries the phase as well.
        QVERIFY(ui<QProgressBar>(w, "Indikator")->isTextVisible());
        QVERIFY(ui<QProgressBar>(w, "Indikator")->format().startsWith(QStringLiteral("Обработка…")));
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

        // Commands reached another way do nothing meanwhile.
        w.ToolButton5Click();
        w.ToolButton6Click();
        f.dialogs.openNames = {f.dir.filePath("other.nc")};
        w.ToolButton1Click();
        QCOMPARE(f.dialogs.openDialogs, 0);

        QVERIFY(finished.wait(60000));
        QCOMPARE(finished.size(), 1);
        for (QWidget* command : commands)
            QVERIFY2(command->isEnabled(), qPrintable(command->objectName()));
        for (QAction* command : {ui<QAction>(w, "Open"), ui<QAction>(w, "Save"), ui<QAction>(w, "Print"),
                                 ui<QAction>(w, "Parametry")})
            QVERIFY(command->isEnabled());
        QVERIFY(!ui<MemoEditor>(w, "memo1")->isReadOnly());
        QCOMPARE(w.statusPanelText(2), QString());
        QVERIFY(!ui<QProgressBar>(w, "Indikator")->isTextVisible());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(f.text().find("N1G1X1Y2") != std::string::npos); // processed, not cleared or upper-cased
    }

    // The saved state and the undo of a conversion run follow the whole-text changes, whether the
    // text was replaced at once or swapped in as a document built on the worker.
    void savedStateAndConversionUndoFollowWholeTextChanges_data()
    {
        QTest::addColumn<bool>("threaded");
        QTest::newRow("at once") << false;
        QTest::newRow("on the worker") << true;
    }
    void savedStateAndConversionUndoFollowWholeTextChanges()
    {
        QFETCH(bool, threaded);
        GuiFixture f;
        TForm1& w = f.form();
        TForm2& parameters = *f.app->Form2;
        const auto conversionsOffered = [&] { return parameters.PC_VM->isEnabled(); };
        const QString in = f.dir.filePath("in.nc");
        writeFile(in, QByteArray::fromStdString(kProgram));

        f.dialogs.openNames = {in};
        perform(f, threaded, [](GuiFixture& g) { g.form().ToolButton1Click(); });
        QVERIFY(!w.hasUnsavedChanges());
        QVERIFY(!w.isWindowModified());

        parameters.PC_VM->setChecked(true);
        perform(f, threaded, [](GuiFixture& g) { g.form().ObrabotkaClick(); });
        const QByteArray converted = textOf(f);
        QVERIFY(w.hasUnsavedChanges());
        QVERIFY(w.isWindowModified());
        QVERIFY(!conversionsOffered());

        f.memo().undo(); // back to the opened text, which is the saved one
        QCOMPARE(textOf(f), QByteArray::fromStdString(kProgram));
        QVERIFY(!w.hasUnsavedChanges());
        QVERIFY(!w.isWindowModified());
        QVERIFY(conversionsOffered());

        f.memo().redo();
        QCOMPARE(textOf(f), converted);
        QVERIFY(w.hasUnsavedChanges());
        QVERIFY(!conversionsOffered());

        const QString out = f.dir.filePath("out.nc");
        f.dialogs.saveNames = {out};
        perform(f, threaded, [](GuiFixture& g) { g.form().ToolButton2Click(); });
        QVERIFY(!w.hasUnsavedChanges());
        QCOMPARE(readFile(out), converted);

        f.memo().undo(); // the saved text is now the converted one
        QVERIFY(w.hasUnsavedChanges());
    }

    // A run that fails leaves the whole text on screen, the caret on the bad line, whatever the
    // answer to the error; and while a run or a Replace All works, the text stays shown.
    void theTextStaysShownThroughAFailedRun_data()
    {
        QTest::addColumn<bool>("threaded");
        QTest::addColumn<bool>("goToLine");
        QTest::newRow("at once, OK") << false << false;
        QTest::newRow("at once, go to the line") << false << true;
        QTest::newRow("on the worker thread, OK") << true << false;
        QTest::newRow("on the worker thread, go to the line") << true << true;
    }
    void theTextStaysShownThroughAFailedRun()
    {
        QFETCH(bool, threaded);
        QFETCH(bool, goToLine);
        GuiFixture f;
        const std::string program = programFailingOnLine4();
        f.setText(program);
        f.form().resize(800, 600);
        f.form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.form()));
        f.memo().goToLine(30);
        f.dialogs.goToLineAnswers = {goToLine};
        f.app->Form2->findChild<QRadioButton*>("PC_VM")->setChecked(true);
        perform(f, threaded, [](GuiFixture& g) {
            g.form().ObrabotkaClick();
            if (g.form().longAction().isRunning())
                verifyWholeTextShown(g.memo());
        });
        QCOMPARE(f.dialogs.errors.size(), 1);
        QVERIFY(f.dialogs.errors[0].contains(QStringLiteral("4")));
        QCOMPARE(f.text(), program);
        QCOMPARE(f.memo().caretLine(), 4);
        verifyWholeTextShown(f.memo());
    }

    void theTextStaysShownDuringReplaceAll()
    {
        GuiFixture f;
        f.setText(programFailingOnLine4());
        f.form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.form()));
        f.memo().goToLine(20);
        perform(f, true, [](GuiFixture& g) {
            g.form().ToolButton9Click();
            ui<ReplaceDialog>(g.form(), "ReplaceDialog1")->setFindText(QStringLiteral("G1"));
            ui<ReplaceDialog>(g.form(), "ReplaceDialog1")->setReplaceText(QStringLiteral("G01"));
            g.form().ReplaceDialog1Replace();
            QVERIFY(g.form().longAction().isRunning());
            verifyWholeTextShown(g.memo());
        });
        verifyWholeTextShown(f.memo());
    }

    // Whatever the work throws reaches the window's error report; the text, its saved state and
    // the commands are as they were.
    void aFailingWorkIsReportedByTheWindow()
    {
        GuiFixture f;
        f.setText(kProgram);
        f.memo().markSaved();
        prelvan::LongAction& action = f.form().longAction();
        action.setSynchronousLimit(0);
        QSignalSpy finished(&action, &prelvan::LongAction::finished);
        action.start({.context = &f.form(),
                      .phase = QStringLiteral("Загрузка…"),
                      .work = [](std::string_view,
                                 prelvan::ActionProgress&) { throw std::logic_error("no such thing"); },
                      .done = [] {}});
        QVERIFY(finished.wait(60000));
        QCOMPARE(f.dialogs.errors, QStringList{"no such thing"});
        QCOMPARE(textOf(f), QByteArray::fromStdString(kProgram));
        QVERIFY(!f.form().hasUnsavedChanges());
        QVERIFY(ui<QPushButton>(f.form(), "Obrabotka")->isEnabled());
        QVERIFY(!f.memo().isReadOnly());
    }

    // Each long action stopped halfway, from the window, by Esc or by the replace dialog, leaves
    // the text, its undo history and saved state, the file, the counters and the folder as they
    // were, and says so without an error.
    void cancelledHalfwayChangesNothing_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<HoldAt>("holdAt");
        QTest::addColumn<CancelBy>("by");
        const Action open = [](GuiFixture& f) {
            f.dialogs.choices = {prelvan::Dialogs::Answer::No};
            f.dialogs.openNames = {f.dir.filePath("other.nc")};
            f.form().ToolButton1Click();
        };
        const Action runPcToMayak = [](GuiFixture& f) {
            f.app->Form2->PC_MAYAK->setChecked(true);
            f.form().ObrabotkaClick();
        };
        const Action replaceAll = [](GuiFixture& f) {
            f.form().ToolButton9Click();
            ui<ReplaceDialog>(f.form(), "ReplaceDialog1")->setFindText(QStringLiteral("G1"));
            ui<ReplaceDialog>(f.form(), "ReplaceDialog1")->setReplaceText(QStringLiteral("G01"));
            ui<ReplaceDialog>(f.form(), "ReplaceDialog1")->ReplaceAllButton->click();
        };
        const Action save = [](GuiFixture& f) {
            f.dialogs.saveNames = {f.dir.filePath("saved.nc")};
            f.dialogs.answers = {true}; // replace it
            f.form().ToolButton2Click();
        };
        const Action split = [](GuiFixture& f) {
            f.app->Form5->Edit1->setText(QStringLiteral("100"));
            f.app->Form5->ButtonObpabotkaClick();
        };
        QTest::newRow("open, reading") << open << HoldAt{1, 10} << CancelBy::Button;
        QTest::newRow("open, by Esc") << open << HoldAt{1, 10} << CancelBy::Esc;
        QTest::newRow("run, converting") << runPcToMayak << HoldAt{1, 10} << CancelBy::Button;
        QTest::newRow("run, loading its result")
            << runPcToMayak << HoldAt{1, 0, QStringLiteral("Загрузка…")} << CancelBy::Esc;
        QTest::newRow("replace all, replacing") << replaceAll << HoldAt{1, 3} << CancelBy::Button;
        QTest::newRow("replace all, by the dialog's Отмена")
            << replaceAll << HoldAt{1, 3} << CancelBy::ReplaceDialog;
        QTest::newRow("upper case") << Action([](GuiFixture& f) { f.form().ToolButton5Click(); })
                                    << HoldAt{1, 2} << CancelBy::Button;
        QTest::newRow("save, converting") << save << HoldAt{1, 2} << CancelBy::Button;
        QTest::newRow("save, written and flushed") << save << HoldAt{2, 2} << CancelBy::Button;
        QTest::newRow("split, writing parts") << split << HoldAt{1, 20} << CancelBy::Button;
        QTest::newRow("split, every part written") << split << HoldAt{1, 0, {}, true} << CancelBy::Button;
    }
    void cancelledHalfwayChangesNothing()
    {
        QFETCH(Action, action);
        QFETCH(HoldAt, holdAt);
        QFETCH(CancelBy, by);
        GuiFixture f;
        TForm1& w = f.form();
        const std::string program = largeProgram();
        const QString opened = f.dir.filePath("program.nc");
        writeFile(opened, QByteArray::fromStdString(program));
        writeFile(f.dir.filePath("other.nc"), QByteArray::fromStdString(program).toLower());
        writeFile(f.dir.filePath("saved.nc"), "the old file\r\n");
        writeFile(f.dir.filePath("parts/1.txt"), "an old part\r\n");
        f.dialogs.openNames = {opened};
        perform(f, false, [](GuiFixture& g) { g.form().ToolButton1Click(); });
        f.memo().SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        pressKey(f.memo(), Qt::Key_D, Qt::NoModifier, "D"); // an edit to undo
        const Untouched before = untouchedOf(f);
        QVERIFY(before.unsaved);

        prelvan::LongAction& long_ = w.longAction();
        long_.setSynchronousLimit(0);
        QSemaphore held, resume;
        std::atomic<bool> heldOnce{false};
        prelvan::LongActionProbe::setQuestionHook(
            long_, [&](const prelvan::ActionProgress& progress, int step, int question) {
                if (holdAt(progress, step, question) && !heldOnce.exchange(true)) {
                    held.release();
                    resume.acquire();
                }
            });
        // A failing check returns at once: the work must not stay held then.
        const auto release = qScopeGuard([&] { resume.release(1000); });
        QSignalSpy finished(&long_, &prelvan::LongAction::finished);
        auto* cancel = ui<QPushButton>(w, "actionCancel");
        QVERIFY(cancel->isHidden());
        action(f);
        // A Save goes on from its conversion to its writing through the event loop.
        while (!held.tryAcquire(1, 10)) {
            QVERIFY2(finished.isEmpty(), "the action ended before the point to cancel at");
            QCoreApplication::processEvents();
        }
        QVERIFY(long_.isRunning());
        QVERIFY(!cancel->isHidden());
        switch (by) {
        case CancelBy::Button:
            cancel->click();
            break;
        case CancelBy::Esc:
            pressKey(f.memo(), Qt::Key_Escape, Qt::NoModifier);
            break;
        case CancelBy::ReplaceDialog:
            ui<ReplaceDialog>(w, "ReplaceDialog1")->CloseButton->click();
            QVERIFY(ui<ReplaceDialog>(w, "ReplaceDialog1")->isHidden());
            break;
        }
        resume.release(); // the work asks again and stops
        if (long_.isRunning())
            QVERIFY(finished.wait(60000));
        prelvan::LongActionProbe::setQuestionHook(long_, {});
        long_.waitForDroppedWork(); // a split removes its temporary files after the window is free

        const Untouched after = untouchedOf(f);
        QCOMPARE(after.text, before.text);
        QCOMPARE(after.unsaved, before.unsaved);
        QCOMPARE(after.file, before.file);
        QCOMPARE(after.label, before.label);
        if (by != CancelBy::Esc) // a key in the editor counts its lines, whatever the key
            QCOMPARE(after.panel1, before.panel1);
        QCOMPARE(after.panel2, before.panel2);
        QCOMPARE(after.textChanged, before.textChanged);
        QCOMPARE(after.conversionsOffered, before.conversionsOffered);
        QCOMPARE(after.folder, before.folder);
        QCOMPARE(after.savedFile, before.savedFile);
        QVERIFY(f.dialogs.errors.isEmpty());
        QVERIFY(f.dialogs.messages.isEmpty());
        QCOMPARE(w.statusPanelText(1), QStringLiteral(" Отменено"));
        QVERIFY(cancel->isHidden());
        QVERIFY(!f.memo().isReadOnly());
        QVERIFY(ui<QPushButton>(w, "Obrabotka")->isEnabled());
        // No undo step was added: the edit before is the first to go.
        f.memo().undo();
        QCOMPARE(f.text(), program);
        QVERIFY(!f.memo().canUndo());
    }

    // After a run stopped on request the next run converts as if the stopped one had never been.
    void aCancelledRunLeavesTheConversionMemory()
    {
        QByteArray results[2];
        for (const bool cancelFirst : {false, true}) {
            GuiFixture f;
            f.setText(largeProgram());
            prelvan::LongAction& long_ = f.form().longAction();
            long_.setSynchronousLimit(0);
            f.app->Form2->PC_MAYAK->setChecked(true);
            if (cancelFirst) {
                QSignalSpy finished(&long_, &prelvan::LongAction::finished);
                // The run waits at its tenth question while the window cancels it.
                QSemaphore held, resume;
                prelvan::LongActionProbe::setQuestionHook(
                    long_, [&](const prelvan::ActionProgress&, int, int question) {
                        if (question == 10) {
                            held.release();
                            resume.acquire();
                        }
                    });
                f.form().ObrabotkaClick();
                while (!held.tryAcquire(1, 10))
                    QCoreApplication::processEvents();
                long_.cancel();
                resume.release();
                QVERIFY(finished.wait(60000));
                prelvan::LongActionProbe::setQuestionHook(long_, {});
                QCOMPARE(f.form().statusPanelText(1), QStringLiteral(" Отменено"));
            }
            f.setText("N1 G2 X1 Y1 I1 J0\r\n");
            perform(f, true, [](GuiFixture& g) { g.form().ObrabotkaClick(); });
            results[cancelFirst] = textOf(f);
        }
        QCOMPARE(results[1], results[0]);
    }

    // A run that fails does not leave its progress standing as if it were still on its way.
    void aFailedRunResetsTheProgress()
    {
        GuiFixture f;
        f.setText(programFailingOnLine4());
        f.app->Form2->PC_VM->setChecked(true);
        perform(f, true, [](GuiFixture& g) { g.form().ObrabotkaClick(); });
        QCOMPARE(f.dialogs.errors.size(), 1);
        QCOMPARE(ui<QProgressBar>(f.form(), "Indikator")->value(), 0);
        QCOMPARE(f.form().statusPanelText(1), QString());
    }

    // Replace All says in the status bar what it is doing, and then what it did.
    void replaceAllTellsTheStatusBar()
    {
        GuiFixture f;
        f.setText(kProgram);
        f.form().ToolButton9Click();
        auto* dialog = ui<ReplaceDialog>(f.form(), "ReplaceDialog1");
        dialog->setFindText(QStringLiteral("G1"));
        dialog->setReplaceText(QStringLiteral("G01"));
        prelvan::LongAction& long_ = f.form().longAction();
        long_.setSynchronousLimit(0);
        QSignalSpy finished(&long_, &prelvan::LongAction::finished);
        f.form().ReplaceDialog1Replace();
        QCOMPARE(f.form().statusPanelText(1), QStringLiteral(" Замена…"));
        // The dialog stays usable meanwhile; only its replacing waits.
        QVERIFY(dialog->isEnabled());
        QVERIFY(!dialog->ReplaceAllButton->isEnabled());
        QVERIFY(dialog->CloseButton->isEnabled());
        QVERIFY(finished.wait(60000));
        QCOMPARE(f.form().statusPanelText(1), QStringLiteral(" Заменено: 1"));
        QVERIFY(dialog->ReplaceAllButton->isEnabled());
    }

    // A window gone while its split works is not called back, and the parts are written all the same.
    void theSplitWindowGoneDuringItsSplit()
    {
        GuiFixture f;
        f.setText(kProgram);
        prelvan::LongAction& action = f.form().longAction();
        action.setSynchronousLimit(0);
        QSignalSpy finished(&action, &prelvan::LongAction::finished);
        f.app->Form5->ButtonObpabotkaClick();
        QVERIFY(action.isRunning());
        delete f.app->Form5;
        QVERIFY(finished.wait(60000));
        QVERIFY(f.dialogs.messages.isEmpty());
        QCOMPARE(readFile(f.dir.filePath("parts/1.txt")), QByteArray::fromStdString(kProgram));
    }

    // The work reads the editor's text in place: the program may not take the editor away under it.
    void endingTheProgramDuringAnActionWaitsForIt()
    {
        auto f = std::make_unique<GuiFixture>();
        f->setText(kProgram + kProgram);
        f->form().longAction().setSynchronousLimit(0);
        f->form().ToolButton5Click();
        QVERIFY(f->form().longAction().isRunning());
        f.reset();
    }

    // Closing during a run waits for it; the save question then comes as usual, and the saved
    // file holds the run's result.
    void closingDuringAnActionLosesNothing()
    {
        GuiFixture f;
        f.setText(kProgram);
        TForm1& w = f.form();
        w.show();
        prelvan::LongAction& action = w.longAction();
        action.setSynchronousLimit(0);
        QSignalSpy finished(&action, &prelvan::LongAction::finished);
        const QString saved = f.dir.filePath("saved.nc");
        f.dialogs.choices = {prelvan::Dialogs::Answer::Yes};
        f.dialogs.saveNames = {saved};

        w.ObrabotkaClick();
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QVERIFY(f.dialogs.questions.isEmpty()); // not asked while the run works
        HideWatch watch(w);
        QSignalSpy hidden(&watch, &HideWatch::hidden);
        QVERIFY(hidden.wait(60000)); // after the run and the save the question started
        QVERIFY(!action.isRunning());
        QCOMPARE(f.dialogs.questions.size(), 1);
        QCOMPARE(readFile(saved), textOf(f));
        QVERIFY(f.dialogs.errors.isEmpty());
    }
};

QTEST_MAIN(tst_LongActions)
#include "tst_LongActions.moc"

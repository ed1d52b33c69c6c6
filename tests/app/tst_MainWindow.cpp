#include "GuiFixture.h"
#include "TestFiles.h"
#include "processing/ui/ParametersWindow.h"
#include "splitting/ui/SplitSettingsWindow.h"
#include "splitting/ui/SplitWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <unistd.h>

using namespace prelvan;

namespace {

// Gives the geometry of a child found by its object name. A name that is not found gives a null
// rectangle at 0,0, so the caller's comparison with a nonzero coordinate fails instead of the test
// crashing.
QRect placeOf(TForm1& form, const char* name)
{
    auto* widget = form.findChild<QWidget*>(QString::fromLatin1(name));
    return widget ? widget->geometry() : QRect();
}

// Resizes the window so that its client area gets the size.
void resizeClient(TForm1& form, int width, int height)
{
    // The window is shown before measuring, so that the chrome is taken from a window that has
    // been laid out. Chrome is whatever part of the window lies outside the client area; adding it
    // to the wanted size makes the client area come out exact.
    form.show();
    const QSize chrome = form.size() - form.clientAreaSize();
    form.resize(QSize(width, height) + chrome);
    // Delivers the events still posted, such as layout requests, so that geometry read afterwards
    // is the settled one.
    QCoreApplication::sendPostedEvents();
    // A mismatch marks the test as failed but returns from this helper only; the calling test goes
    // on with its own checks.
    QCOMPARE(form.clientAreaSize(), QSize(width, height));
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot with the same name before it, which then runs once per row and reads the columns with
// QFETCH. Column names and types in the two must match.
class tst_MainWindow : public QObject {
    Q_OBJECT
private slots:
    void startUpState()
    {
        GuiFixture f;
        TForm1& form = f.form();
        // The "[*]" is Qt's placeholder for the modified mark. windowTitle() returns it
        // unreplaced, so the title text is the same for changed and unchanged text, and the
        // modified state needs its own check.
        QCOMPARE(form.windowTitle(), QStringLiteral("Прелван 1.6[*]"));
        QVERIFY(!form.isWindowModified());
        // The comparison is exact, spaces included: the start-up text has two spaces after the
        // colon and one at the end, while the text set after a conversion run has a single space
        // and no trailing one.
        QCOMPARE(form.statusPanelText(0), QStringLiteral(" Параметры:  Не обрабатывать "));
        // Panel1 shows the total of lines and Panel2 the lines processed; both are text, so the
        // tests compare strings.
        QCOMPARE(ui<QLabel>(form, "Panel1")->text(), QStringLiteral("0"));
        QCOMPARE(ui<QLabel>(form, "Panel2")->text(), QStringLiteral("0"));
        QCOMPARE(ui<QLabel>(form, "Label3")->text(), QStringLiteral("Всего строк"));
        QCOMPARE(ui<QLabel>(form, "Label2")->text(), QStringLiteral("Обработано"));
        QVERIFY(ui<prelvan::ElidedLabel>(form, "Label1")->text().isEmpty());
        QVERIFY(f.memo().isEmpty());
        QVERIFY(!form.TextChanged);
        // The three clean-up options are on from the start. A test that calls ObrabotkaClick
        // without touching them therefore gets the clean-up as well as any conversion it has
        // chosen.
        for (QCheckBox* box : {ui<QCheckBox>(form, "NomerKadra"), ui<QCheckBox>(form, "Probel"),
                               ui<QCheckBox>(form, "Pustostr")})
            QVERIFY(box->isChecked());
        QCOMPARE(ui<QProgressBar>(form, "Indikator")->minimum(), 0);
        QCOMPARE(ui<QProgressBar>(form, "Indikator")->maximum(), 100);
        QCOMPARE(form.minimumSize(), QSize(620, 450));
        // The five windows exist from the start; the split windows are owned by the main window,
        // so they stay above it, and are windows of their own.
        QVERIFY(f.app->Form2 && f.app->Form5 && f.app->Form6 && f.app->AboutBox);
        for (QWidget* splitWindow :
             {static_cast<QWidget*>(f.app->Form5), static_cast<QWidget*>(f.app->Form6)}) {
            QCOMPARE(splitWindow->parentWidget(), &form);
            QVERIFY(splitWindow->isWindow());
        }
        // Every window carries the program's icon.
        QVERIFY(!form.windowIcon().pixmap(32).isNull());
    }

    void toolBarAndMenu()
    {
        GuiFixture f;
        TForm1& form = f.form();
        const QList<QPair<QString, QString>> buttons = {{"ToolButton1", "Открыть"},
                                                        {"ToolButton2", "Сохранить"},
                                                        {"ToolButton3", "Печать"},
                                                        {"ToolButton4", "Параметры"},
                                                        {"ToolButton6", "Очистить поле"},
                                                        {"ToolButton9", "Найти и заменить"},
                                                        {"ToolButton5", "Привести к верхнему регистру"},
                                                        {"ToolButton8", "Разделить файл"},
                                                        {"ToolButton10", "Передача на станок"}};
        // Only direct children count, in the order of the tool bar's child list, which is what the
        // comparison of the order below relies on.
        const QList<QToolButton*> onBar =
            ui<QToolBar>(form, "ToolBar1")->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
        QStringList order;
        // Leaves out tool buttons with other names, such as the extension button that QToolBar
        // makes for itself.
        for (QToolButton* b : onBar)
            if (b->objectName().startsWith("ToolButton"))
                order << b->objectName();
        // Comes before the loop because a failed QCOMPARE leaves the function, which keeps
        // order[i] within range.
        QCOMPARE(order.size(), buttons.size());
        for (int i = 0; i < buttons.size(); ++i) {
            QCOMPARE(order[i], buttons[i].first);
            QCOMPARE(form.findChild<QToolButton*>(buttons[i].first)->toolTip(), buttons[i].second);
        }
        // The captions as shown: "&" only marks the underlined letter.
        auto shown = [](const QAction* action) { return QString(action->text()).remove('&'); };
        QStringList menus, items, bar;
        for (QAction* menu : form.menuBar()->actions())
            bar << shown(menu);
        // The window's own menus stand between the original ones, before "Настройки".
        QCOMPARE(bar, (QStringList{"Файл", "Правка", "Вид", "Настройки", "Справка"}));
        // The edit and view menus are recognised by their QMenu object, not by caption, and left
        // out, so the lists below hold the contents of the remaining menus only.
        for (QAction* menu : form.menuBar()->actions()) {
            if (menu->menu() == ui<QMenu>(form, "editMenu") || menu->menu() == ui<QMenu>(form, "viewMenu"))
                continue;
            menus << shown(menu);
            // An item is recorded as object name and caption together, so renaming either one,
            // moving an item or adding one makes the comparison fail. Separators are skipped, and
            // a submenu counts as the single item that opens it.
            for (QAction* item : menu->menu()->actions())
                if (!item->isSeparator())
                    items << item->objectName() + "=" + shown(item);
        }
        QCOMPARE(menus, (QStringList{"Файл", "Настройки", "Справка"}));
        QCOMPARE(items,
                 (QStringList{"Vyhod=Выход", "Save=Сохранить", "Open=Открыть", "Print=Печать",
                              "SendToMachine=Передать на станок…", "ReceiveFromMachine=Принять со станка…",
                              "RecentFiles=Последние файлы", "fond=Шрифт", "Printery=Принтер",
                              "Parametry=Параметры", "Versia=Версия"}));
    }

    void layoutFollowsTheClientSize_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QRect>("memo");
        QTest::addColumn<int>("checkBoxLeft");
        QTest::addColumn<int>("buttonLeft");
        QTest::addColumn<int>("counterLeft");
        // The later rows follow from this one. Widening by 105 pixels (695 to 800) adds 105 to the
        // editor's width, 565 to 670, and to the three left edges, 583 to 688 and so on. Growing
        // by 134 in height (466 to 600) adds 134 to the editor's height only, 366 to 500.
        QTest::newRow("design size") << 695 << 466 << QRect(10, 60, 565, 366) << 583 << 600 << 580;
        QTest::newRow("widened to 800") << 800 << 466 << QRect(10, 60, 670, 366) << 688 << 705 << 685;
        QTest::newRow("taller") << 695 << 600 << QRect(10, 60, 565, 500) << 583 << 600 << 580;
    }
    void layoutFollowsTheClientSize()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QRect, memo);
        QFETCH(int, checkBoxLeft);
        QFETCH(int, buttonLeft);
        QFETCH(int, counterLeft);
        GuiFixture f;
        TForm1& form = f.form();
        resizeClient(form, 1000, 700); // a change first, so the rule really runs on the way back
        resizeClient(form, width, height);
        QCOMPARE(ui<MemoEditor>(form, "memo1")->geometry(), memo);
        // The check boxes keep to the right edge; they are as wide as their longest caption
        // needs (the design's 97 at least) and stay clear of the editor.
        const int boxWidth = ui<QCheckBox>(form, "NomerKadra")->width();
        QVERIFY(boxWidth >= 97);
        for (const char* name : {"NomerKadra", "Probel", "Pustostr"}) {
            auto* box = form.findChild<QCheckBox*>(name);
            QVERIFY(box->width() >= box->sizeHint().width());
            QCOMPARE(box->width(), boxWidth);
            // checkBoxLeft is the left edge of a box 97 pixels wide, so the fixed right edge is
            // checkBoxLeft + 97. A wider box grows to the left: at 583 and a width of 100, x is
            // 583 + 97 - 100 = 580, still right of the editor, whose last column is 574.
            QCOMPARE(box->x(), checkBoxLeft + 97 - boxWidth);
            QVERIFY(box->x() > memo.right());
        }
        // The tops are the same in all rows: a taller window stretches the editor but does not
        // move the controls beside it.
        QCOMPARE(placeOf(form, "NomerKadra").top(), 56);
        QCOMPARE(placeOf(form, "Probel").top(), 96);
        QCOMPARE(placeOf(form, "Pustostr").top(), 136);
        for (const char* name : {"Obrabotka", "Cancel"})
            QCOMPARE(placeOf(form, name).left(), buttonLeft);
        QCOMPARE(placeOf(form, "Obrabotka").top(), 160);
        QCOMPARE(placeOf(form, "Cancel").top(), 192);
        for (const char* name : {"Label2", "Label3", "Panel1", "Panel2"})
            QCOMPARE(placeOf(form, name).left(), counterLeft);
        QCOMPARE(placeOf(form, "Panel2").top(), 264);
        QCOMPARE(placeOf(form, "Panel1").top(), 320);
        // The editor ends 5 pixels above the status bar; the bar keeps its distance to the bottom.
        QCOMPARE(ui<QStatusBar>(form, "PanelSostoyaniya")->geometry(), QRect(0, height - 35, width, 35));
        // Lies over the status bar and moves with it: at height 466 the status bar starts at 431
        // and the progress bar covers 441 to 457. Its left edge and width do not depend on the
        // window's width.
        QCOMPARE(ui<QProgressBar>(form, "Indikator")->geometry(), QRect(280, height - 25, 225, 17));
    }

    // What each answer to the close question does, for each way of closing.
    void closeQuestion_data()
    {
        using Answer = prelvan::Dialogs::Answer;
        QTest::addColumn<bool>("typed");
        // The answer is kept in the table as an int and cast back to Answer when it is queued.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("saveAs"); // "" cancels the save dialog, "blocked" names an unwritable file
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("saveDialogs");
        // The queued Yes must go unused here: the row expects the window to close with no question
        // and no save dialog.
        QTest::newRow("nothing typed: no question") << false << int(Answer::Yes) << "" << true << 0;
        QTest::newRow("No closes without saving") << true << int(Answer::No) << "" << true << 0;
        QTest::newRow("Yes and saved closes") << true << int(Answer::Yes) << "out.nc" << true << 1;
        QTest::newRow("Yes, save cancelled: stays open") << true << int(Answer::Yes) << "" << false << 1;
        QTest::newRow("Yes, save failed: stays open") << true << int(Answer::Yes) << "blocked" << false << 1;
        QTest::newRow("Отмена stays open") << true << int(Answer::Cancel) << "" << false << 0;
    }
    void closeQuestion()
    {
        QFETCH(bool, typed);
        QFETCH(int, answer);
        QFETCH(QString, saveAs);
        QFETCH(bool, closes);
        QFETCH(int, saveDialogs);
        // The fixture is built anew for each way of closing, so a window closed or a file saved by
        // one way cannot influence the next.
        for (int way = 0; way < 3; ++way) { // "Закрыть", "Выход", the close box
            GuiFixture f;
            // Text is typed rather than set, because typing marks the text as changed; the tests
            // of refused runs show that setting it leaves TextChanged false.
            if (typed)
                QTest::keyClicks(&f.memo(), "N10 G1");
            // With a plain file called "blocked", the path "blocked/out.nc" has no folder to be
            // created in. Saving there fails whatever rights the user running the tests has.
            writeFile(f.dir.filePath("blocked"), "a file, not a folder");
            if (!saveAs.isEmpty())
                f.dialogs.saveNames = {f.dir.filePath(saveAs == "blocked" ? "blocked/out.nc" : saveAs)};
            f.dialogs.choices = {prelvan::Dialogs::Answer(answer)};
            // Visibility is the evidence for closing, so the window has to be visible first;
            // otherwise the rows that close would pass without anything happening.
            f.form().show();
            if (way == 0)
                ui<QPushButton>(f.form(), "Cancel")->click();
            else if (way == 1)
                ui<QAction>(f.form(), "Vyhod")->trigger();
            else
                f.form().close();
            QCOMPARE(f.form().isVisible(), !closes);
            QCOMPARE(f.dialogs.questions.size(), typed ? 1 : 0);
            if (typed)
                QCOMPARE(f.dialogs.questions.front(),
                         QStringLiteral(" Содержимое редактора изменилось \n\r Хотите сохранить данные?"));
            QCOMPARE(f.dialogs.saveDialogs, saveDialogs);
            QCOMPARE(f.memo().text(), typed ? QStringLiteral("N10 G1") : QString()); // the text as it was
            if (saveAs == "out.nc")
                QCOMPARE(readFile(f.dir.filePath("out.nc")), QByteArray("N10 G1"));
            // hide() sends no close event, so a window that stayed open is put away without the
            // question being asked again.
            f.form().hide();
        }
    }

    void runShowsCountersAndPutsTheEmptyLineInFront()
    {
        GuiFixture f;
        // Four lines, the third one empty. The run removes that line and the spaces, renumbers N10
        // and N20 to N1 and N2, leaves the line without a number as it is and ends the last line
        // with a line break. Three lines remain, so both counters show 3; the empty line put in
        // front is in neither of them.
        f.setText("N10 G01 X5\r\nN20 G00\r\n\r\nG01 X7");
        f.form().ObrabotkaClick();
        QCOMPARE(f.text(), std::string("\r\nN1G01X5\r\nN2G00\r\nG01X7\r\n"));
        QVERIFY(f.form().TextChanged);
        QCOMPARE(ui<QLabel>(f.form(), "Panel1")->text(), QStringLiteral("3"));
        QCOMPARE(ui<QLabel>(f.form(), "Panel2")->text(), QStringLiteral("3"));
        QCOMPARE(ui<QProgressBar>(f.form(), "Indikator")->value(), 100);
        QCOMPARE(f.form().statusPanelText(1), QStringLiteral(" Выполнено 100 %"));
        QVERIFY(f.dialogs.messages.isEmpty());
    }

    void refusalsChangeNothing()
    {
        GuiFixture f;
        // First refusal: the editor is empty. The second one below has text, but all three options
        // are off and no conversion is chosen, so there is nothing to do.
        f.form().ObrabotkaClick();
        QCOMPARE(f.dialogs.messages, QStringList{" В поле редактирования пусто "});
        f.setText("N10\r\n");
        for (QCheckBox* box : {ui<QCheckBox>(f.form(), "NomerKadra"), ui<QCheckBox>(f.form(), "Probel"),
                               ui<QCheckBox>(f.form(), "Pustostr")})
            box->setChecked(false);
        f.form().ObrabotkaClick();
        // The messages add up over the life of the fixture, so the second refusal is the last
        // entry.
        QCOMPARE(f.dialogs.messages.last(), QStringLiteral(" Обработка не задана "));
        QCOMPARE(f.text(), std::string("N10\r\n"));
        QVERIFY(!f.form().TextChanged);
        // Still 0 although the editor holds a line: neither setting the text nor a refused run
        // updates the counters.
        QCOMPARE(ui<QLabel>(f.form(), "Panel1")->text(), QStringLiteral("0"));
    }

    void textOutsideTheCodePageIsRefusedWithItsLine()
    {
        GuiFixture f;
        // Set on the editor as a QString, since the character must arrive there unchanged for the
        // run to meet it.
        f.memo().setText(QStringLiteral("N10\r\nN20 (\u4E2D)\r\n")); // a character code page 1251 lacks
        f.form().ObrabotkaClick();
        QCOMPARE(f.dialogs.messages.size(), 1);
        QVERIFY2(f.dialogs.messages.front().contains("Строка 2"), qPrintable(f.dialogs.messages.front()));
        QVERIFY(!f.form().TextChanged);
        QCOMPARE(f.memo().text(), QStringLiteral("N10\r\nN20 (\u4E2D)\r\n"));
    }

    void conversionRunResetsTheChoice()
    {
        GuiFixture f;
        TForm2& parameters = *f.app->Form2;
        // Queued before ToolButton4Click because the action runs while that call has the
        // parameters dialog open: it picks the conversion and confirms with Button1, as a user
        // would.
        f.dialogs.modalActions.push_back([&](QDialog&) {
            parameters.PC_MAYAK->setChecked(true);
            parameters.Button1->click();
        });
        f.form().ToolButton4Click();
        QCOMPARE(f.form().statusPanelText(0), QStringLiteral(" Параметры: ПК - МАЯК"));
        f.setText("G1X1\r\n");
        f.form().ObrabotkaClick();
        // A finished conversion run goes back to "do not process" and disables the four
        // conversions, so a second click does not convert the converted text again.
        // enableConversions() makes them available again.
        QVERIFY(parameters.Ne_obrabatyvat->isChecked());
        for (QRadioButton* b :
             {parameters.PC_VM, parameters.PC_MAYAK, parameters.VM_MAYAK, parameters.MAYAK_VM})
            QVERIFY(!b->isEnabled());
        // The status bar names the choice now in force, also after Undo and Redo of the run.
        QCOMPARE(f.form().statusPanelText(0), QStringLiteral(" Параметры: Не обрабатывать"));
        // Undo brings back the text from before the run but not the conversion chosen for it.
        f.memo().undo();
        QCOMPARE(f.form().statusPanelText(0), QStringLiteral(" Параметры: Не обрабатывать"));
        f.memo().redo();
        QCOMPARE(f.form().statusPanelText(0), QStringLiteral(" Параметры: Не обрабатывать"));
    }

    // The counters go with the text: Undo of a run shows what they said before it, Redo after it.
    void countersFollowUndoAndRedoOfARun_data()
    {
        QTest::addColumn<bool>("conversion");
        QTest::newRow("clean-up only") << false;
        QTest::newRow("conversion") << true;
    }
    void countersFollowUndoAndRedoOfARun()
    {
        QFETCH(bool, conversion);
        GuiFixture f;
        // References to the labels, not copies of their text, so each text() call below reads what
        // is shown at that moment.
        const auto& total = *ui<QLabel>(f.form(), "Panel1");
        const auto& processed = *ui<QLabel>(f.form(), "Panel2");
        // Three blocks and two empty lines make five lines; the line break at the end does not
        // start a sixth. The run drops the empty ones, hence 5 and 0 before it and 3 and 3 after
        // it.
        f.setText("N1 X1\r\n\r\nN2 X2\r\n\r\nN3 X3\r\n");
        QTest::keyClick(&f.memo(), Qt::Key_Control); // counts the lines as a key does
        // Taken after the key press and before the run. Without the key press the total would
        // still be the 0 of the start-up state.
        const QStringList before{total.text(), processed.text()};
        f.app->Form2->PC_MAYAK->setChecked(conversion);
        f.form().ObrabotkaClick();
        const QStringList after{total.text(), processed.text()};
        QCOMPARE(after, (QStringList{"3", "3"}));
        QCOMPARE(before, (QStringList{"5", "0"}));
        f.memo().undo();
        QCOMPARE((QStringList{total.text(), processed.text()}), before);
        f.memo().redo();
        QCOMPARE((QStringList{total.text(), processed.text()}), after);
    }

    void failedRunKeepsTheTextAndNamesTheLine()
    {
        GuiFixture f;
        TForm2& parameters = *f.app->Form2;
        parameters.PC_MAYAK->setChecked(true);
        const std::string before = "N10 G1 X1\r\n\r\nN20 G1 X-\r\nN30 G1 X3\r\n";
        f.setText(before);
        f.form().ObrabotkaClick();
        QCOMPARE(f.dialogs.errors.size(), 1);
        QVERIFY2(f.dialogs.errors.front().startsWith(QStringLiteral("Строка 3")),
                 qPrintable(f.dialogs.errors.front()));
        // The first block was already processed when the run failed, yet the editor keeps the
        // whole original text: a run replaces the text completely or not at all.
        QCOMPARE(f.text(), before);
        // Set by the failed run although the text is the same. A run refused before it starts
        // leaves the flag false.
        QVERIFY(f.form().TextChanged);
        QVERIFY(parameters.PC_MAYAK->isChecked()); // the choice is not reset
        QVERIFY(parameters.PC_MAYAK->isEnabled());
        QCOMPARE(ui<QLabel>(f.form(), "Panel2")->text(),
                 QStringLiteral("2")); // the failing line, one removed before it
    }

    void eachConversionRunsFromTheWindow_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");
        // Between PC or MAYAK and VM, coordinates change by a factor of 1000: 12.5 becomes 12500
        // and -0.3 becomes -300, or the reverse. The feed F200 stays as it is in all rows, and
        // this row's numbers come out unchanged.
        QTest::newRow("PC to MAYAK") << "PC_MAYAK" << QByteArray("N10G1X12.5Y-0.3F200")
                                     << QByteArray("\r\nN10G1X12.5Y-0.3F200\r\n");
        QTest::newRow("PC to VM") << "PC_VM" << QByteArray("N10G1X12.5Y-0.3F200")
                                  << QByteArray("\r\nN10G1X12500Y-300F200\r\n");
        QTest::newRow("VM to MAYAK") << "VM_MAYAK" << QByteArray("N10G1X12500Y-300F200")
                                     << QByteArray("\r\nN10G1X12.5Y-0.3F200\r\n");
        QTest::newRow("MAYAK to VM") << "MAYAK_VM" << QByteArray("N10G1X12.5Y-0.3F200")
                                     << QByteArray("\r\nN10G1X12500Y-300F200\r\n");
    }
    void eachConversionRunsFromTheWindow()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        GuiFixture f;
        // With the clean-up off, only the conversion changes the block, so N10 keeps its number.
        // The empty line in front and the final line break are added all the same.
        for (QCheckBox* box : {ui<QCheckBox>(f.form(), "NomerKadra"), ui<QCheckBox>(f.form(), "Probel"),
                               ui<QCheckBox>(f.form(), "Pustostr")})
            box->setChecked(false);
        f.app->Form2->findChild<QRadioButton*>(button)->setChecked(true);
        f.setText(input.toStdString());
        f.form().ObrabotkaClick();
        QVERIFY(f.dialogs.errors.isEmpty());
        QCOMPARE(QByteArray::fromStdString(f.text()), output);
    }

    // The conversion state carries on from run to run of one conversion (parts of one program),
    // and starts from zero for another conversion, whose units differ.
    void conversionStateBetweenRuns_data()
    {
        QTest::addColumn<QString>("firstButton");
        QTest::addColumn<QByteArray>("firstInput");
        QTest::addColumn<bool>("cleanupRunBetween");
        QTest::addColumn<QString>("secondButton");
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("same conversion carries the point")
            << "PC_MAYAK" << QByteArray("G1X50Y0") << false << "PC_MAYAK"
            << QByteArray("\r\nG2X50.Y0I55.J0\r\n");
        QTest::newRow("a clean-up run between changes nothing")
            << "PC_MAYAK" << QByteArray("G1X50Y0") << true << "PC_MAYAK"
            << QByteArray("\r\nG2X50.Y0I55.J0\r\n");
        QTest::newRow("another conversion starts from zero")
            << "MAYAK_VM" << QByteArray("G1X50.Y0") << false << "PC_MAYAK"
            << QByteArray("\r\nG2X0Y0I5.J0\r\n");
        QTest::newRow("and back again from zero") << "PC_MAYAK" << QByteArray("G1X50Y0") << false
                                                  << "MAYAK_VM" << QByteArray("\r\nG2X0Y0I5000J0\r\n");
    }
    void conversionStateBetweenRuns()
    {
        QFETCH(QString, firstButton);
        QFETCH(QByteArray, firstInput);
        QFETCH(bool, cleanupRunBetween);
        QFETCH(QString, secondButton);
        QFETCH(QByteArray, output);
        GuiFixture f;
        TForm2& parameters = *f.app->Form2;
        auto runWith = [&](const QString& button, const QByteArray& input) {
            // A conversion run leaves the conversion buttons disabled, so they are enabled again
            // before the next choice. The outcome also shows that this call does not clear the
            // carried point.
            parameters.enableConversions(); // as Open and Clear do
            parameters.findChild<QRadioButton*>(button)->setChecked(true);
            f.setText(input.toStdString());
            f.form().ObrabotkaClick();
        };
        runWith(firstButton, firstInput);
        if (cleanupRunBetween)
            runWith(QStringLiteral("Ne_obrabatyvat"), "G1X1");
        // The block has neither X nor Y, so whatever point was carried over appears in the output.
        runWith(secondButton, "G2I5J0");
        QVERIFY(f.dialogs.errors.isEmpty());
        QCOMPARE(QByteArray::fromStdString(f.text()), output);
    }

    void warningsShownAfterTheRun()
    {
        GuiFixture f;
        f.app->Form2->PC_VM->setChecked(true);
        // Converted to VM, 12345678.9 becomes 12345678900, eleven characters, and is cut to
        // 1234567890. That gives the second warning beside the one for G91. The Y0 in brackets is
        // a comment and is left alone.
        f.setText("G91G1X12345678.9(Y0)\r\n");
        f.form().ObrabotkaClick();
        QVERIFY(f.dialogs.errors.isEmpty());
        QCOMPARE(QByteArray::fromStdString(f.text()), QByteArray("\r\nG91G1X1234567890(Y0)\r\n"));
        // Several warnings make one message: the text of the first, then the total. With a single
        // warning the line with the total is absent.
        QCOMPARE(f.dialogs.messages,
                 QStringList{"Строка 1: G91: приращения X и Y преобразованы как абсолютные координаты\n"
                             "(всего предупреждений: 2)"});
    }

    // What the window says about a run or a file it cannot read, every word in Russian. %1 stands
    // for the file's path.
    void messagesAreRussian_data()
    {
        QTest::addColumn<QString>("conversion"); // the run's; none for an open
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("file"); // what is opened: an unreadable file or a folder
        QTest::addColumn<bool>("error");
        QTest::addColumn<QString>("message");
        QTest::newRow("run fails at a bad number")
            << "PC_VM" << QByteArray("%\r\nN10 G1 X1\r\nN20 G1 X- Y5\r\n") << QString() << true
            << "Строка 3: «-» не является числом";
        QTest::newRow("bad number read by the compensation block before it")
            << "PC_MAYAK" << QByteArray("G1X1\r\n\r\nG41X1Y1\r\nG2I+J1\r\n") << QString() << true
            << "Строка 4: «+» не является числом (его читает кадр коррекции в строке 3)";
        QTest::newRow("no number after the letter")
            << "PC_VM" << QByteArray("G42\r\nG1X\r\n") << QString() << true
            << "Строка 2: нет числа после буквы (его читает кадр коррекции в строке 1)";
        QTest::newRow("G91 and the G90 after it")
            << "PC_VM" << QByteArray("G91G1X1\r\nG90G1X2\r\n") << QString() << false
            << "Строка 1: G91: приращения X и Y преобразованы как абсолютные координаты\n"
               "(всего предупреждений: 2)";
        QTest::newRow("number cut to ten characters")
            << "PC_VM" << QByteArray("G1X12345678.9\r\n") << QString() << false
            << "Строка 1: число обрезано до десяти символов: 12345678900 → 1234567890";
        QTest::newRow("open without read permission")
            << QString() << QByteArray() << "unreadable" << true << "Не удалось открыть файл %1: нет доступа";
        QTest::newRow("open a folder")
            << QString() << QByteArray() << "folder" << true << "Не удалось прочитать файл %1: это папка";
    }
    void messagesAreRussian()
    {
        QFETCH(QString, conversion);
        QFETCH(QByteArray, text);
        QFETCH(QString, file);
        QFETCH(bool, error);
        QFETCH(QString, message);
        // Permission bits do not stop root from reading, so the expected error could not occur.
        if (file == "unreadable" && ::geteuid() == 0)
            QSKIP("root reads any file");
        GuiFixture f;
        QString path;
        if (file == "unreadable") {
            path = f.dir.filePath("locked.nc");
            writeFile(path, "G1X1\r\n");
            // Leaves the owner write permission only. The file is written first, while its normal
            // permissions still apply.
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        } else if (file == "folder") {
            // Nothing is written under this name here; the expected message needs "parts" to be a
            // folder in f.dir.
            path = f.dir.filePath("parts");
        }
        // An empty path means a row about a run, and only such a row has a conversion name to look
        // up.
        if (!path.isEmpty()) {
            f.dialogs.openNames = {path};
            f.form().ToolButton1Click();
        } else {
            f.app->Form2->findChild<QRadioButton*>(conversion)->setChecked(true);
            f.setText(text.toStdString());
            f.form().ObrabotkaClick();
        }
        // The path is filled in only where the message has a place for it, because QString::arg()
        // prints a warning when there is none.
        const QStringList expected{message.contains("%1") ? message.arg(path) : message};
        // The whole list is compared, so exactly one message must have been shown, and the check
        // after it makes sure nothing came up as the other kind.
        QCOMPARE(error ? f.dialogs.errors : f.dialogs.messages, expected);
        QVERIFY((error ? f.dialogs.messages : f.dialogs.errors).isEmpty());
    }
};

// Supplies main(), which creates the application object that widgets need and runs the test class.
// The moc output is included after it because a class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_MAIN(tst_MainWindow)
#include "tst_MainWindow.moc"

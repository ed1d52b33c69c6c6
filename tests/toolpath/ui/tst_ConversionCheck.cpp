/*
 * Runs conversions through the main form and checks what the user is then told about the path. A
 * test sets the editor's text, starts a conversion and waits for ConversionCheck::finished, which
 * comes only once the event loop runs; the outcome then shows in the dialog fixture, the status
 * bar and the editor. The texts are replaced within the click itself, so a test can act between
 * the conversion and its verdict. leadInsAreJudged needs no form: it reads two programs, compares
 * them and looks at the PathVerdict.
 */
#include "GuiFixture.h"
#include "processing/ui/ParametersWindow.h"
#include "toolpath/ui/BackplotDock.h"
#include "toolpath/ui/BackplotPane.h"
#include "toolpath/ui/BackplotReading.h"
#include "toolpath/ui/ConversionCheck.h"
#include "toolpath/ui/PathVerdict.h"

#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

using namespace prelvan;

namespace {

// VM to MAYAK cuts X123456789012 (123456789.012 in the unit) to ten characters: the line moves.
const std::string kCutProgram = "G1 X0 Y0\r\nG1 X123456789012 Y0\r\nG1 X0 Y5000\r\n";
// A PC contour that every conversion keeps.
const std::string kKeptProgram = "%\r\nG0 X10 Y0\r\nG1 X10 Y10\r\nG2 X20 Y10 I5 J0\r\nG1 X0 Y0\r\n";

struct CheckFixture : GuiFixture {
    // The form must own a child with this object name, because the pointer is dereferenced at
    // once.
    ConversionCheck& check()
    {
        return *form().findChild<ConversionCheck*>(QStringLiteral("conversionCheck"));
    }
    QString status() { return ui<QLabel>(form(), "PathStatus")->text(); }

    // Runs the conversion behind the parameters window's button of that name; the pane stays closed.
    void runConversion(const char* button)
    {
        // The button has to be checked before the click, which converts by the choice it finds.
        // The converted text is in the editor when ObrabotkaClick returns, while the path check is
        // still to finish.
        app->Form2->findChild<QRadioButton*>(QString::fromLatin1(button))->setChecked(true);
        form().ObrabotkaClick();
    }

    // The editor's lines, without their line breaks.
    QStringList lines() { return QString::fromStdString(text()).split(QStringLiteral("\r\n")); }
    // 1-based line of the editor holding the text.
    int lineHolding(const char* part)
    {
        const QStringList all = lines();
        // The first match wins. 0 can't be a real line number here, so callers can tell a missing
        // text from a found one.
        for (int i = 0; i < all.size(); ++i)
            if (all[i].contains(QString::fromLatin1(part)))
                return i + 1;
        return 0;
    }
};

} // namespace

class tst_ConversionCheck : public QObject {
    Q_OBJECT
private slots:
    void changedPathIsToldWithThreeAnswers_data()
    {
        // Each number is the position of a button in the dialog's row of three, and also selects
        // the branch of the switch that checks the outcome.
        QTest::addColumn<int>("answer");
        QTest::newRow("to the line") << 0;
        QTest::newRow("undo the conversion") << 1;
        QTest::newRow("keep it") << 2;
    }
    void changedPathIsToldWithThreeAnswers()
    {
        QFETCH(int, answer);
        CheckFixture f;
        f.form().show();
        f.setText(kCutProgram);
        // The spy is connected before the conversion starts, so the signal can't be missed.
        QSignalSpy checked(&f.check(), &ConversionCheck::finished);
        // The answer is queued in advance because the dialog opens inside the event loop that the
        // wait below runs, where the test can't step in.
        f.dialogs.buttonAnswers = {answer};
        f.runConversion("VM_MAYAK");
        QVERIFY(f.dialogs.errors.isEmpty());
        const std::string converted = f.text();
        QVERIFY(converted != kCutProgram);
        // Nine digits and the point make up the ten characters, so X123456789.012 ends as
        // X123456789. with its 0.012 lost. The source has no point there, which means a match
        // proves the cut. Asking for more than 1 rejects both a missing text (0) and the first
        // line.
        const int line = f.lineHolding("X123456789.");
        QVERIFY(line > 1);
        QTRY_COMPARE_WITH_TIMEOUT(checked.count(), 1, 20000);

        const QStringList answers{"К строке", "Отменить преобразование", "Оставить"};
        QCOMPARE(f.dialogs.choiceButtons, QList<QStringList>{answers});
        QCOMPARE(f.dialogs.choiceTexts.size(), 1);
        const QString message = f.dialogs.choiceTexts.front();
        QVERIFY2(message.startsWith(QStringLiteral("Преобразование изменило траекторию: строка %1 "
                                                   "(до обработки строка 2).")
                                        .arg(line)),
                 qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("До обработки: прямая в X123456789.012 Y0 Z0")),
                 qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("После: прямая в X123456789 Y0 Z0")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("Расхождение: 0.012")), qPrintable(message));

        const QString changed = QStringLiteral("Траектория изменена: строка %1").arg(line);
        switch (answer) {
        case 0: {
            QCOMPARE(f.text(), converted);
            QCOMPARE(f.memo().caretLine(), line);
            // The editor counts lines from 1 here and the list from 0, hence the shift by one.
            // firstVisibleLine below counts from 0 as well.
            QCOMPARE(f.memo().selectedText(), f.lines()[line - 1]);
            const int first = f.memo().firstVisibleLine();
            QVERIFY(first <= line - 1 &&
                    line - 1 < first + int(f.memo().SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN)));
            QCOMPARE(f.status(), changed);
            break;
        }
        case 1:
            // The run's undo step: the text, and the conversions offered again for it.
            QCOMPARE(f.text(), kCutProgram);
            // Undoing has to bring back more than the text: the conversion is on offer again and
            // the backplot reads the program in its source dialect.
            QVERIFY(f.app->Form2->VM_MAYAK->isEnabled());
            QCOMPARE(f.form().findChild<BackplotDock*>()->pane()->dialect(), prelvan::Dialect::Vm);
            QVERIFY(f.status().isEmpty());
            break;
        default:
            QCOMPARE(f.text(), converted);
            QCOMPARE(f.status(), changed);
            // The verdict stands until the next edit.
            f.memo().goToLine(1);
            QTest::keyClicks(&f.memo(), "N");
            QVERIFY(f.status().isEmpty());
            break;
        }
    }

    void keptPathIsSaidInTheStatusBar()
    {
        CheckFixture f;
        f.form().show();
        // The arc is sound in the source: from X10 Y10 with I5 J0 its centre is X15 Y10, and both
        // ends lie 5 from it. Nothing there can raise a finding that would leave the path
        // undecided.
        f.setText(kKeptProgram);
        QSignalSpy checked(&f.check(), &ConversionCheck::finished);
        f.runConversion("PC_MAYAK");
        // This must be compared before the wait, since the event loop replaces the text with the
        // verdict.
        QCOMPARE(f.status(), QStringLiteral("Проверка траектории…"));
        QTRY_COMPARE_WITH_TIMEOUT(checked.count(), 1, 20000);
        QCOMPARE(f.status(), QStringLiteral("Траектория совпадает"));
        QVERIFY(f.dialogs.choiceTexts.isEmpty());
        // The verdict belongs to the converted text, so undoing the conversion has to clear it.
        f.memo().undo();
        QVERIFY(f.status().isEmpty());
    }

    // A source with findings of its own proves nothing by a path read past them.
    void sourceFindingsLeaveThePathUndecided()
    {
        CheckFixture f;
        f.setText("G0 X10 Y0\r\nG91 G1 X5 Y5\r\nG1 X0 Y0\r\n");
        QSignalSpy checked(&f.check(), &ConversionCheck::finished);
        f.runConversion("PC_MAYAK");
        QVERIFY(f.dialogs.errors.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(checked.count(), 1, 20000);
        QVERIFY2(
            f.status().startsWith(QStringLiteral("Траектория не проверена: в исходной программе замечаний 1, "
                                                 "первое в строке 2")),
            qPrintable(f.status()));
        QVERIFY(f.dialogs.choiceTexts.isEmpty());
    }

    // A compensation block whose I and J lead elsewhere than its next move is a changed path, told
    // with both of its lines; the source's own wrong lead-in leaves the path undecided instead.
    void leadInsAreJudged()
    {
        using namespace prelvan;
        const Toolpath source = readToolpath("G1 X10 Y0\nG41 Y50\n(CONTOUR)\nX50\n", Dialect::Pc);
        const Toolpath converted =
            readToolpath("\nG1X10000Y0\nG41X10000Y50000I0J0\n(CONTOUR)\nX50000\n", Dialect::Vm);
        const PathVerdict changed =
            pathVerdict(checkConversion(source, converted, {Dialect::Pc, Dialect::Vm}), converted);
        QCOMPARE(changed.kind, PathVerdict::Kind::Changed);
        QCOMPARE(changed.line, 3);
        QCOMPARE(changed.text, QStringLiteral("Траектория изменена: строка 3"));
        QCOMPARE(changed.details,
                 QStringLiteral("Преобразование изменило траекторию: строка 3 (до обработки строка 2): блок "
                                "коррекции задаёт I0 J0, а следующий ход (строка 5) уходит в сторону +X"));

        const Toolpath vm = readToolpath("G1X10000Y0\nG41X10000Y50000I0J0\nX50000\n", Dialect::Vm);
        const Toolpath mayak = readToolpath("G1X10.Y0\nG41X10.Y50.I0J0\nX50.\n", Dialect::Mayak);
        const PathVerdict undecided =
            pathVerdict(checkConversion(vm, mayak, {Dialect::Vm, Dialect::Mayak}), mayak);
        QCOMPARE(undecided.kind, PathVerdict::Kind::Undecided);
        QCOMPARE(
            undecided.text,
            QStringLiteral("Траектория не проверена: в исходной программе замечаний 1, первое в строке 2"));
    }

    void aCheckOvertakenByAChangeIsDropped_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("typing") << "typing";
        QTest::newRow("undo") << "undo";
        QTest::newRow("clear field") << "clear";
    }
    void aCheckOvertakenByAChangeIsDropped()
    {
        QFETCH(QString, change);
        CheckFixture f;
        f.form().show();
        f.setText(kCutProgram);
        QSignalSpy checked(&f.check(), &ConversionCheck::finished);
        f.runConversion("VM_MAYAK");
        // The check's verdict cannot arrive before the event loop runs again.
        if (change == "typing") {
            f.memo().goToLine(1);
            QTest::keyClicks(&f.memo(), "N");
        } else if (change == "undo") {
            f.memo().undo();
        } else {
            f.form().ToolButton6Click();
        }
        // A dropped check still emits finished once. Waiting for it makes the two empty results
        // below meaningful: the verdict had its chance to appear.
        QTRY_COMPARE_WITH_TIMEOUT(checked.count(), 1, 20000);
        QVERIFY(f.dialogs.choiceTexts.isEmpty());
        QVERIFY(f.status().isEmpty());
    }
};

QTEST_MAIN(tst_ConversionCheck)
#include "tst_ConversionCheck.moc"

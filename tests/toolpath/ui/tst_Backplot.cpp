/*
 * Drives the backplot pane through the real main window and checks it from outside. Text put in
 * the editor is read by the pane into a path of moves, which the view draws and which links back
 * to the editor by line number. Readings finish later, so a test creates a spy on pathShown before
 * the pane can read anything, then waits for the spy to reach an exact total before looking at the
 * path. Conversions run through the parameters window, and the tests follow the dialect, the
 * overlay of old and new paths and the messages that result. Slots ending in _data supply the rows
 * for the slot of the same name.
 */
#include "GuiFixture.h"
#include "processing/ui/ParametersWindow.h"
#include "toolpath/ui/BackplotDock.h"
#include "toolpath/ui/BackplotPane.h"
#include "toolpath/ui/BackplotView.h"
#include "toolpath/ui/ConversionCheck.h"
#include "widgets/ReplaceDialog.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

using namespace prelvan;

namespace {

// Rapid out, a line, a clockwise half circle over (15,10), a line home; a comment and a "%" line
// hold no move.
const std::string kProgram = "%\r\n"
                             "G0 X10 Y0\r\n"
                             "(contour)\r\n"
                             "G1 X10 Y10\r\n"
                             "G2 X20 Y10 I5 J0\r\n"
                             "G1 X0 Y0\r\n";

// Adds access to the pane and a few user actions to the general window fixture. The accessors
// search the form on each call instead of keeping a pointer, so after restart() they find the dock
// of the form as it is then. They dereference the result at once, so the form must exist.
struct PaneFixture : GuiFixture {
    BackplotDock& dock() { return *form().findChild<BackplotDock*>(); }
    BackplotPane& pane() { return *dock().pane(); }
    BackplotView& view() { return *pane().view(); }

    // Expects the pane to be hidden: the action is a toggle, and a second call would hide the pane
    // again.
    void showPane()
    {
        // The resize comes last because opening the pane widens the window by itself. Set earlier,
        // the 1000 by 600 size would not hold, and the pixel positions used by the tests would
        // rest on a different view.
        form().show();
        dock().toggleViewAction()->trigger();
        form().resize(1000, 600);
    }

    // Runs the conversion behind the parameters window's button of that name.
    void runConversion(const char* button)
    {
        // The name must be that of an existing radio button, since the found pointer is used
        // unchecked. Selecting the button only makes the choice; the click handler below does the
        // run.
        app->Form2->findChild<QRadioButton*>(QString::fromLatin1(button))->setChecked(true);
        form().ObrabotkaClick();
    }

    // 1-based line of the editor holding the text.
    int lineHolding(const char* text)
    {
        // The parameter hides the fixture's text(), hence the explicit this. Splitting on CRLF
        // matches the line ends of the test programs.
        const QStringList lines = QString::fromStdString(this->text()).split(QStringLiteral("\r\n"));
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(QString::fromLatin1(text)))
                return i + 1;
        // Zero cannot be a real line number, so a text that is not found fails the later
        // comparisons. With several matches the first line wins.
        return 0;
    }
};

// Whether the path is drawn within two pixels of a point of the plane.
bool drawnNear(BackplotView& view, double x, double y)
{
    const QImage image = view.grab().toImage();
    // The position is rounded to whole pixels, and the 5 by 5 square searched around it absorbs
    // that rounding and the edge of a thin line.
    const QPoint at = view.toPixel(x, y).toPoint();
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            // Points outside the picture are skipped before the pixel is read. A pixel counts as
            // path when its blue exceeds its red by more than 60, which leaves out white, grey and
            // black, where the two are equal.
            const QPoint p = at + QPoint(dx, dy);
            if (image.rect().contains(p) && QColor(image.pixel(p)).blue() > QColor(image.pixel(p)).red() + 60)
                return true;
        }
    return false;
}

// A PC program and a MAYAK one: their arcs end on their circles in their own dialect only.
const std::string kPcProgram = "G0 X10 Y10\r\nG2 X20.5 Y10 I5.25 J0\r\nG1 X0 Y0\r\n";
const std::string kMayakProgram = "G0 X10 Y10\r\nG2 X20.5 Y10 I15.25 J10\r\nG1 X0 Y0\r\n";

// Waits until the pane has shown `count` readings in all.
#define WAIT_FOR_PATHS(spy, n) QTRY_COMPARE_WITH_TIMEOUT((spy).count(), n, 20000)

} // namespace

// Each test builds its own PaneFixture, so no window, text or setting passes from one test to the
// next, and tests can be run singly or in another order.
class tst_Backplot : public QObject {
    Q_OBJECT
private slots:
    void hiddenByDefaultKeepsTheDesignLayout()
    {
        PaneFixture f;
        QSignalSpy shown(&f.pane(), &BackplotPane::pathShown);
        f.setText(kProgram);
        f.form().show();
        QVERIFY(f.dock().isHidden());
        QCOMPARE(f.form().clientAreaSize(), QSize(695, 466));
        // Works out as 565 by 366 pixels, which leaves 120 to the right of the editor and 40 below
        // it. A hidden dock must take nothing from this.
        QCOMPARE(f.memo().geometry(), QRect(10, 60, 695 - 130, 466 - 100));
        QVERIFY(!f.dock().toggleViewAction()->isChecked());
        QVERIFY(ui<QMenu>(f.form(), "viewMenu")->actions().contains(f.dock().toggleViewAction()));
        // Nothing is read while hidden; showing reads the text that came meanwhile.
        QVERIFY(!f.view().path());
        // Taken before the pane opens, as the width the window has to return to once the pane is
        // closed.
        const int windowWidth = f.form().width();
        f.dock().toggleViewAction()->trigger();
        QVERIFY(f.dock().isVisible());
        WAIT_FOR_PATHS(shown, 1);
        QCOMPARE(f.view().path()->moves.size(), std::size_t(4));
        // The pane brings its own room, as far as the screen has it, and gives it back.
        QTRY_VERIFY(f.form().width() > windowWidth);
        // Growing must not push the window over the edge of the screen, title bar and frame
        // included.
        QVERIFY(f.form().screen()->availableGeometry().contains(f.form().frameGeometry()));
        f.dock().toggleViewAction()->trigger();
        // The size settles in the event loop after the toggle, hence the retrying comparison. Once
        // the width is back, the client area can be compared directly.
        QTRY_COMPARE(f.form().width(), windowWidth);
        QCOMPARE(f.form().clientAreaSize(), QSize(695, 466));
    }

    void shownStateAndPlaceAreRemembered()
    {
        PaneFixture f;
        f.showPane();
        // Moves the dock to an area other than the one it opens in, so the check after the restart
        // cannot pass on a default.
        f.form().addDockWidget(Qt::BottomDockWidgetArea, &f.dock());

        f.restart();
        // Measured after the restart but before show(), so it is the size without the room added
        // for the pane. The dock sits at the bottom now, so the growth to look for is in height.
        const QSize designSize = f.form().size();
        f.form().show();
        QVERIFY(!f.dock().isHidden());
        QCOMPARE(f.form().dockWidgetArea(&f.dock()), Qt::BottomDockWidgetArea);
        // A pane shown from the start brings its own room too.
        QTRY_VERIFY(f.form().height() > designSize.height() + f.dock().height() / 2);

        // The opposite state has to survive a restart as well: a pane closed by the user stays
        // closed.
        f.dock().toggleViewAction()->trigger();
        f.restart();
        f.form().show();
        QVERIFY(f.dock().isHidden());
    }

    void pickedDialectReadsTheText()
    {
        PaneFixture f;
        QSignalSpy shown(&f.pane(), &BackplotPane::pathShown);
        f.setText("G1 X5000 Y2000\r\n");
        f.showPane();
        WAIT_FOR_PATHS(shown, 1);
        // The same word is read twice in this test: X5000 is 5000 here and 5 once ВМ is picked,
        // where a number without a point counts in thousandths.
        QCOMPARE(f.view().path()->moves[0].end.x, 5000.0);
        f.pane().dialectBox->setCurrentIndex(f.pane().dialectBox->findText(QStringLiteral("ВМ")));
        // Setting the index from code does not emit activated(), which Qt reserves for a choice
        // made by the user. Without this line the pane would not learn of a pick.
        emit f.pane().dialectBox->activated(f.pane().dialectBox->currentIndex());
        WAIT_FOR_PATHS(shown, 2);
        QCOMPARE(f.pane().dialect(), prelvan::Dialect::Vm);
        QCOMPARE(f.view().path()->moves[0].end.x, 5.0);

        // The conversion chosen in the parameters window sets its source dialect.
        f.app->Form2->MAYAK_VM->setChecked(true);
        // The dialect changes within the click itself, so no waiting is needed. MAYAK_VM converts
        // from MAYAK, and the text is still unconverted, so the source side is the one that fits.
        f.app->Form2->Button1Click();
        QCOMPARE(f.pane().dialect(), prelvan::Dialect::Mayak);
    }

    void editsAreRedrawnNewestLast()
    {
        PaneFixture f;
        QSignalSpy shown(&f.pane(), &BackplotPane::pathShown);
        f.showPane();
        f.setText("G1 X1\r\n");
        WAIT_FOR_PATHS(shown, 1);
        // A burst of edits: whatever is read in between, the last path shown is the last text's.
        f.setText("G1 X1\r\nG1 X2\r\n");
        f.setText("G1 X1\r\nG1 X2\r\nG1 X3\r\n");
        // Waits for the content, not for a number of readings: the two-line text may or may not
        // get shown before the three-line one, so the total could be 2 or 3.
        QTRY_VERIFY_WITH_TIMEOUT(f.view().path()->moves.size() == 3, 20000);
        QCOMPARE(f.view().path()->moves.back().end.x, 3.0);
    }

    void aReadingOvertakenByAnEditIsNeverShown()
    {
        PaneFixture f;
        QSignalSpy shown(&f.pane(), &BackplotPane::pathShown);
        std::string large;
        // 200000 lines make a reading long enough for the next edit to arrive while it is still
        // under way.
        for (int i = 0; i < 200000; ++i)
            large += "G1 X" + std::to_string(i % 100) + "\r\n";
        f.setText(large);
        f.showPane(); // starts reading the large text at once
        f.setText("G1 X7\r\n");
        // The total is the point here. Had the large text been shown, the first path counted would
        // have 200000 moves; the overtaken reading must not emit pathShown at all.
        WAIT_FOR_PATHS(shown, 1);
        QCOMPARE(f.view().path()->moves.size(), std::size_t(1));
        QCOMPARE(f.view().path()->moves[0].end.x, 7.0);
    }

    // The image is drawn off the GUI thread; until the image for a new view lands, the last one is
    // shown moved and scaled to it.
    void imageFollowsTheView()
    {
        PaneFixture f;
        QSignalSpy shown(&f.pane(), &BackplotPane::pathShown);
        f.setText(kProgram);
        f.showPane();
        WAIT_FOR_PATHS(shown, 1);
        QTRY_VERIFY(f.view().imageIsCurrent());
        // (10,5) is the middle of the vertical line from (10,0) to (10,10). (15,3) lies in the
        // open, since the line home passes x = 15 at y = 7.5.
        QVERIFY(drawnNear(f.view(), 10, 5));
        QVERIFY(!drawnNear(f.view(), 15, 3));

        const QPoint mouse = f.view().toPixel(20, 10).toPoint();
        // An angle delta of 120 is one notch of an ordinary wheel. The event is sent directly, so
        // it has been handled when sendEvent returns.
        QWheelEvent wheel(mouse, f.view().mapToGlobal(mouse), {}, {0, 120}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&f.view(), &wheel);
        // Asked before control goes back to the event loop, while the picture is still the one
        // drawn for the old scale. The path must nevertheless appear in its new place, which the
        // next check shows.
        QVERIFY(!f.view().imageIsCurrent());
        QVERIFY(drawnNear(f.view(), 10, 5));
        QTRY_VERIFY(f.view().imageIsCurrent());
        QVERIFY(drawnNear(f.view(), 10, 5));

        const QPoint from = f.view().toPixel(15, 3).toPoint();
        QTest::mousePress(&f.view(), Qt::LeftButton, {}, from);
        QTest::mouseMove(&f.view(), from + QPoint(-30, 25));
        // Checked with the button still down: the path has to follow the mouse during the drag,
        // not just after the release.
        QVERIFY(drawnNear(f.view(), 10, 5));
        QTest::mouseRelease(&f.view(), Qt::LeftButton, {}, from + QPoint(-30, 25));
        QTRY_VERIFY(f.view().imageIsCurrent());
        QVERIFY(drawnNear(f.view(), 10, 5));
        QVERIFY(!drawnNear(f.view(), 15, 3));
    }

    void caretLineIsHighlighted_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("move"); // -1: none
        QTest::newRow("rapid") << 2 << 0;
        QTest::newRow("line") << 4 << 1;
        QTest::newRow("arc") << 5 << 2;
        QTest::newRow("comment line") << 3 << -1;
        QTest::newRow("percent line") << 1 << -1;
    }
    void caretLineIsHighlighted()
    {
        QFETCH(int, line);
        QFETCH(int, move);
        PaneFixture f;
        QSignalSpy shown(&f.pane(), &BackplotPane::pathShown);
        f.setText(kProgram);
        f.showPane();
        WAIT_FOR_PATHS(shown, 1);
        f.memo().goToLine(line);
        // The editor announces the caret when it next updates on screen.
        QTRY_COMPARE(f.view().highlightedMove() ? int(*f.view().highlightedMove()) : -1, move);
    }

    void clickPutsTheCaretOnTheMovesLine_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("line"); // 1: the caret stays
        QTest::newRow("middle of a line") << 10.0 << 5.0 << 4;
        // The arc has its centre at (15,10) and radius 5, so its top is (15,15). A hit there shows
        // that the curve is tested and not the chord at y = 10.
        QTest::newRow("top of the arc") << 15.0 << 15.0 << 5;
        // The last move runs from (20,10) to (0,0), so y is half of x and (6,3) lies on it.
        QTest::newRow("on the diagonal home") << 6.0 << 3.0 << 6;
        QTest::newRow("far from the path") << 15.0 << 3.0 << 1;
    }
    void clickPutsTheCaretOnTheMovesLine()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(int, line);
        PaneFixture f;
        QSignalSpy shown(&f.pane(), &BackplotPane::pathShown);
        f.setText(kProgram);
        f.showPane();
        WAIT_FOR_PATHS(shown, 1);
        f.memo().goToLine(1);
        QTest::mouseClick(&f.view(), Qt::LeftButton, {}, f.view().toPixel(x, y).toPoint());
        QCOMPARE(f.memo().caretLine(), line);
    }

    // The program's own findings, each with its line, a row going there; the figures under the picture.
    void findingsAndFiguresOfTheText()
    {
        PaneFixture f;
        QSignalSpy shown(&f.pane(), &BackplotPane::pathShown);
        f.setText("G1 X10 F100\r\nG2 X20 Y0 I4 J0\r\nG1 X0\r\nG1 X- Y5\r\n");
        f.showPane();
        WAIT_FOR_PATHS(shown, 1);
        QListWidget& list = *f.pane().findingsList;
        QVERIFY(list.isVisible());
        QCOMPARE(f.pane().findingsHeading->text(), QStringLiteral("Замечания: 2"));
        QCOMPARE(list.count(), 2);
        QVERIFY(list.item(0)->text().startsWith(QStringLiteral("Строка 2: конец дуги не на её окружности")));
        QCOMPARE(list.item(1)->text(), QStringLiteral("Строка 4: X: «-» не является числом"));
        QVERIFY(f.pane().figuresLabel->text().startsWith(QStringLiteral("Габариты X 0…20, Y ")));
        QVERIFY(f.pane().figuresLabel->text().contains(QStringLiteral("≈ ")));

        f.memo().goToLine(1);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(1)).center());
        QCOMPARE(f.memo().caretLine(), 4);
        list.setCurrentRow(0);
        QTest::keyClick(&list, Qt::Key_Return);
        QCOMPARE(f.memo().caretLine(), 2);

        // Many findings: the first hundred are listed, the heading says how many there are.
        std::string many;
        for (int i = 0; i < 250; ++i)
            many += "G1 X- Y" + std::to_string(i) + "\r\n";
        f.setText(many);
        QTRY_COMPARE_WITH_TIMEOUT(list.count(), 100, 20000);
        QCOMPARE(f.pane().findingsHeading->text(), QStringLiteral("Замечания: 250 (показаны первые 100)"));
        QVERIFY(list.item(99)->text().startsWith(QStringLiteral("Строка 100: ")));
        // The line comes into view.
        f.memo().goToLine(1);
        list.scrollToItem(list.item(99));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(99)).center());
        QCOMPARE(f.memo().caretLine(), 100);
        const int first = f.memo().firstVisibleLine();
        QVERIFY(first <= 99 &&
                99 < first + int(f.memo().SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN)));

        // A sound program: no list.
        f.setText(kProgram);
        QTRY_VERIFY_WITH_TIMEOUT(list.isHidden(), 20000);
        QVERIFY(f.pane().findingsHeading->isHidden());
        // The cut is 10 for the line, 15.7 for the half circle (5 times pi) and 22.4 for the way
        // home, 48.1 together; the rapid's 10 is counted apart. Y reaches 15 at the top of the
        // arc, above any end point. Without an F there is no time to give.
        QCOMPARE(f.pane().figuresLabel->text(),
                 QStringLiteral(
                     "Габариты X 0…20, Y 0…15, Z 0…0 · рабочий ход 48.1 мм · холостой 10 мм · время: нет F"));
    }

    void toolTipNamesTheMoveWithItsDepth()
    {
        PaneFixture f;
        QSignalSpy shown(&f.pane(), &BackplotPane::pathShown);
        // The second line names neither X nor Z. Its tip must still show both, because they carry
        // over from the move before.
        f.setText("G1 X10 Y0 Z-2.5\r\nG1 Y10\r\n");
        f.showPane();
        WAIT_FOR_PATHS(shown, 1);
        const QPoint at = f.view().toPixel(10, 6).toPoint();
        // Sent directly, which spares the test the hover delay. The point (10,6) lies on the
        // second move, from (10,0) to (10,10).
        QHelpEvent help(QEvent::ToolTip, at, f.view().mapToGlobal(at));
        QCoreApplication::sendEvent(&f.view(), &help);
        QCOMPARE(QToolTip::text(), QStringLiteral("Строка 2: X10 Y10 Z-2.5"));
    }

    void dragPansWithoutMovingTheCaret()
    {
        PaneFixture f;
        QSignalSpy shown(&f.pane(), &BackplotPane::pathShown);
        f.setText(kProgram);
        f.showPane();
        WAIT_FOR_PATHS(shown, 1);
        f.memo().goToLine(1);
        const QPoint onLine = f.view().toPixel(10, 5).toPoint();
        QTest::mousePress(&f.view(), Qt::LeftButton, {}, onLine);
        QTest::mouseMove(&f.view(), onLine + QPoint(40, 0));
        QTest::mouseRelease(&f.view(), Qt::LeftButton, {}, onLine + QPoint(40, 0));
        QCOMPARE(f.memo().caretLine(), 1);
        QCOMPARE(f.view().toPixel(10, 5).toPoint(), onLine + QPoint(40, 0));

        // The wheel zooms about the mouse point; "Вписать" shows the whole path again.
        const double fitted = f.view().scale();
        const QPoint mouse = f.view().toPixel(20, 10).toPoint();
        // Two notches at once. The point (20,10) is under the mouse and has to keep its pixel
        // while the scale grows.
        QWheelEvent wheel(mouse, f.view().mapToGlobal(mouse), {}, {0, 240}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&f.view(), &wheel);
        QVERIFY(f.view().scale() > fitted * 1.5);
        QCOMPARE(f.view().toPixel(20, 10).toPoint(), mouse);
        f.pane().fitButton->click();
        QCOMPARE(f.view().scale(), fitted);
    }

    // "Вписать" keeps the path off the edges and the scale bar below it; wherever the start ring
    // goes, the bar stays off it.
    void fitLeavesAMarginAndTheBarClearsTheStartRing_data()
    {
        QTest::addColumn<QByteArray>("program");
        QTest::newRow("start at the bottom left") << QByteArray("G1 X100 Y50\r\n");
        QTest::newRow("start at the top right") << QByteArray("G1 X-100 Y-50\r\n");
        QTest::newRow("start at the bottom right") << QByteArray("G1 X-100 Y50\r\n");
        QTest::newRow("tall path") << QByteArray("G1 X5 Y200\r\n");
        QTest::newRow("wide path") << QByteArray("G1 X500 Y2\r\n");
    }
    void fitLeavesAMarginAndTheBarClearsTheStartRing()
    {
        QFETCH(QByteArray, program);
        PaneFixture f;
        QSignalSpy shown(&f.pane(), &BackplotPane::pathShown);
        f.setText(program.toStdString());
        f.showPane();
        WAIT_FOR_PATHS(shown, 1);
        BackplotView& view = f.view();
        view.fit();
        const prelvan::PathBounds& b = view.path()->bounds;
        // Y grows upwards in the plane and downwards on screen, so the upper left corner comes
        // from the smallest X and the largest Y.
        const QRectF path = QRectF(view.toPixel(b.minX, b.maxY), view.toPixel(b.maxX, b.minY)).normalized();
        const double margin = view.margin();
        QVERIFY(margin >= 20);
        // The half pixel on each side allows for rounding when the path exactly fills the space
        // inside the margin.
        QVERIFY2(QRectF(view.rect())
                     .adjusted(margin - 0.5, margin - 0.5, 0.5 - margin, 0.5 - margin)
                     .contains(path),
                 qPrintable(QStringLiteral("%1 %2 %3 %4")
                                .arg(path.left())
                                .arg(path.top())
                                .arg(path.right())
                                .arg(path.bottom())));
        QVERIFY(!view.scaleBarRect().isNull());
        QVERIFY(view.rect().contains(view.scaleBarRect().toRect()));
        QVERIFY(!view.scaleBarRect().intersects(path.adjusted(-2, -2, 2, 2)));
        QVERIFY(!view.scaleBarRect().intersects(view.startRingRect()));

        // The start ring dragged into each corner: the bar is elsewhere.
        const QPoint corners[] = {{25, view.height() - 20},
                                  {view.width() - 25, view.height() - 20},
                                  {25, 20},
                                  {view.width() - 25, 20}};
        for (const QPoint& corner : corners) {
            // The press is 8 pixels right of and below the start point, and the same shift is in
            // the release, so the start point itself lands on the corner. The corners lie at least
            // 20 pixels inside the view, so the press stays within it on the next round too.
            const QPoint from = view.toPixel(0, 0).toPoint() + QPoint(8, 8);
            QTest::mousePress(&view, Qt::LeftButton, {}, from);
            QTest::mouseMove(&view, from + (corner - view.toPixel(0, 0).toPoint()));
            QTest::mouseRelease(&view, Qt::LeftButton, {}, from + (corner - view.toPixel(0, 0).toPoint()));
            QCOMPARE(view.toPixel(0, 0).toPoint(), corner);
            QVERIFY(!view.scaleBarRect().intersects(view.startRingRect()));
            QVERIFY(view.rect().contains(view.scaleBarRect().toRect()));
        }
    }

    // The replace dialog stands over the editor, and moves off the pane when the pane opens under
    // it (the pane takes its room from the editor where the screen has none to give).
    void replaceDialogStaysOffThePane()
    {
        PaneFixture f;
        f.form().show();
        f.form().ToolButton9Click();
        auto* dialog = ui<ReplaceDialog>(f.form(), "ReplaceDialog1");
        auto globalRect = [](const QWidget& w) { return QRect(w.mapToGlobal(QPoint()), w.size()); };
        QVERIFY(dialog->isVisible());
        QVERIFY(globalRect(f.memo()).contains(dialog->frameGeometry()));
        // The dialog reaches into the right half of the editor, so it is in the way when the pane
        // takes room on that side.
        QVERIFY(dialog->frameGeometry().right() > globalRect(f.memo()).center().x());

        const QRect before = f.memo().geometry();
        f.dock().toggleViewAction()->trigger();
        // Layout and dialog follow in later passes of the event loop. Waiting for the editor to
        // change first makes sure that the dialog is then compared with the pane in its new place.
        QTRY_VERIFY(f.memo().geometry() != before);
        QTRY_VERIFY(!dialog->frameGeometry().intersects(globalRect(f.dock())));
        QVERIFY(!dialog->frameGeometry().intersects(globalRect(*f.pane().dialectBox)));
        QVERIFY(globalRect(f.memo()).contains(dialog->frameGeometry().topLeft()));
    }

    void runOverlay_data()
    {
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QByteArray>("conversion");
        QTest::addColumn<QByteArray>("divergesAt"); // text of the line where the path parts; empty: none
        QTest::addColumn<QString>("distance");      // how far apart the paths are there
        QTest::newRow("conversion keeps the path")
            << QByteArray(kProgram.c_str()) << QByteArray("PC_VM") << QByteArray() << QString();
        // ВМ reads 123456789012 as 123456789.012. Ten characters hold just "123456789.", so the
        // converted path ends 0.012 short.
        QTest::newRow("number cut to ten characters moves a line")
            << QByteArray("G1 X0 Y0\r\nG1 X123456789012 Y0\r\n") << QByteArray("VM_MAYAK")
            << QByteArray("X123456789.") << QStringLiteral("Расхождение: 0.012");
        // The line is copied unconverted, and its Y1 means 1 in the source but 0.001 in ВМ. This
        // row checks the line and gives no distance.
        QTest::newRow("a line left alone for its $ parts the path")
            << QByteArray("G1 X1.5 Y1\r\nG1 X2.5 Y1 $\r\n") << QByteArray("PC_VM") << QByteArray("$")
            << QString();
    }
    void runOverlay()
    {
        QFETCH(QByteArray, program);
        QFETCH(QByteArray, conversion);
        QFETCH(QByteArray, divergesAt);
        QFETCH(QString, distance);
        PaneFixture f;
        QSignalSpy shown(&f.pane(), &BackplotPane::pathShown);
        f.setText(program.toStdString());
        f.showPane();
        WAIT_FOR_PATHS(shown, 1);
        // Keeping the shared pointers holds the checked paths alive, so the addresses compared
        // below still belong to them.
        std::vector<std::shared_ptr<const RunCheck>> checks;
        // Connected before the run, since a result announced earlier would be missed and the total
        // below would be wrong.
        connect(f.form().findChild<ConversionCheck*>(), &ConversionCheck::checked, this,
                [&](std::shared_ptr<const RunCheck> check) { checks.push_back(std::move(check)); });

        f.runConversion(conversion.constData());
        QVERIFY(f.dialogs.errors.isEmpty());
        WAIT_FOR_PATHS(shown, 2);
        QVERIFY(f.pane().overlayShown());
        // The run's paths are read once: the pane shows those of the window's own check.
        QCOMPARE(checks.size(), std::size_t(1));
        // Compares addresses, not contents: the view must use the very paths of the check, and a
        // second reading with equal results would fail here.
        QCOMPARE(f.view().before(), checks.front()->before.get());
        QCOMPARE(f.view().path(), checks.front()->after.get());
        // After a run the text is in the target dialect, and that is how the pane has to read it
        // from now on.
        QCOMPARE(f.pane().dialect(), conversion == "PC_VM" ? prelvan::Dialect::Vm : prelvan::Dialect::Mayak);
        QVERIFY(f.pane().checkLabel->isVisible());
        // The pane and the window say the same of the run.
        QTRY_COMPARE_WITH_TIMEOUT(ui<QLabel>(f.form(), "PathStatus")->text(), f.pane().checkLabel->text(),
                                  20000);
        if (divergesAt.isEmpty()) {
            QCOMPARE(f.pane().checkLabel->text(), QStringLiteral("Траектория совпадает"));
            QVERIFY(f.pane().divergenceButton->isHidden());
        } else {
            const int line = f.lineHolding(divergesAt.constData());
            QCOMPARE(f.pane().checkLabel->text(), QStringLiteral("Траектория изменена: строка %1").arg(line));
            QVERIFY2(f.pane().checkLabel->toolTip().contains(distance),
                     qPrintable(f.pane().checkLabel->toolTip()));
            QCOMPARE(f.pane().divergenceButton->text(), QStringLiteral("К строке %1").arg(line));
            f.memo().goToLine(1);
            f.pane().divergenceButton->click();
            QCOMPARE(f.memo().caretLine(), line);
        }

        // Undo of the run takes the overlay away; the path of the text that is back is read again.
        f.memo().undo();
        // Checked without waiting: the overlay must be gone as soon as the text changes, because
        // it describes a text that is no longer there. The second check, after the new reading,
        // makes sure that it does not come back.
        QVERIFY(!f.pane().overlayShown());
        QVERIFY(f.pane().checkLabel->isHidden());
        QVERIFY(f.pane().divergenceButton->isHidden());
        WAIT_FOR_PATHS(shown, 3);
        QVERIFY(!f.pane().overlayShown());
    }

    // The pane reads the text in the dialect that goes with it, and says which and why.
    void dialectFollowsTheDocument()
    {
        PaneFixture f;
        QSignalSpy shown(&f.pane(), &BackplotPane::pathShown);
        f.setText(kPcProgram);
        f.showPane();
        WAIT_FOR_PATHS(shown, 1);
        QCOMPARE(f.pane().dialect(), prelvan::Dialect::Pc);
        QCOMPARE(f.pane().dialectNote->text(), QStringLiteral("ПК — определено по тексту"));

        f.runConversion("PC_MAYAK");
        QVERIFY(f.dialogs.questions.isEmpty());
        WAIT_FOR_PATHS(shown, 2);
        QCOMPARE(f.pane().dialect(), prelvan::Dialect::Mayak);
        QCOMPARE(f.pane().dialectNote->text(), QStringLiteral("МАЯК — после преобразования"));

        f.memo().undo();
        // Undo restores the dialect together with the text, before the new reading has finished.
        // Reading the restored text as МАЯК would put the arc's centre in the wrong place.
        QCOMPARE(f.pane().dialect(), prelvan::Dialect::Pc);
        QCOMPARE(f.pane().dialectNote->text(), QStringLiteral("ПК — до преобразования"));
        WAIT_FOR_PATHS(shown, 3);
        f.memo().redo();
        QCOMPARE(f.pane().dialect(), prelvan::Dialect::Mayak);
        QCOMPARE(f.pane().dialectNote->text(), QStringLiteral("МАЯК — после преобразования"));
        WAIT_FOR_PATHS(shown, 4);

        // Another PC file is read as PC again, whatever was shown before.
        const QString file = f.dir.filePath("other.nc");
        writeFile(file, QByteArray::fromStdString(kPcProgram));
        // The answers are laid out before the click, because the program asks for them while the
        // click is being handled.
        f.dialogs.choices = {prelvan::Dialogs::Answer::No};
        f.dialogs.openNames = {file};
        f.form().ToolButton1Click();
        WAIT_FOR_PATHS(shown, 5);
        QCOMPARE(f.pane().dialect(), prelvan::Dialect::Pc);
        QCOMPARE(f.pane().dialectNote->text(), QStringLiteral("ПК — определено по тексту"));

        // The user's own pick stands.
        f.pane().dialectBox->setCurrentIndex(f.pane().dialectBox->findText(QStringLiteral("ВМ")));
        emit f.pane().dialectBox->activated(f.pane().dialectBox->currentIndex());
        // Only the note is checked, so there is no wait for the reading that the pick starts.
        QCOMPARE(f.pane().dialectNote->text(), QStringLiteral("ВМ — выбрано вручную"));
    }

    // A conversion whose source is not what the text reads as runs only once the user agrees.
    void aRunOnTextOfAnotherDialectAsksFirst_data()
    {
        QTest::addColumn<bool>("agree");
        QTest::newRow("declined") << false;
        QTest::newRow("agreed") << true;
    }
    void aRunOnTextOfAnotherDialectAsksFirst()
    {
        QFETCH(bool, agree);
        PaneFixture f;
        // The arc in this text closes in МАЯК and not in ПК, which is how the text can be told
        // apart from the chosen source.
        f.setText(kMayakProgram);
        f.dialogs.answers = {agree};
        f.runConversion("PC_VM");
        QCOMPARE(f.dialogs.questions,
                 QStringList{"Программа похожа на МАЯК, а выбрано преобразование ПК - ВМ. Продолжить?"});
        QCOMPARE(f.text() != kMayakProgram, agree);
        // A declined run must leave no trace: the text is the same and is not marked as changed.
        // After an agreed run the choice is cleared, so a second click does not convert the result
        // again.
        QCOMPARE(f.form().TextChanged, agree);
        // Declined, the choice stays for the user to change.
        QCOMPARE(f.app->Form2->findChild<QRadioButton*>("PC_VM")->isChecked(), !agree);
    }

    void laterChangesClearTheOverlay_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("typing") << "typing";
        QTest::newRow("clear field") << "clear";
        QTest::newRow("other dialect") << "dialect";
    }
    void laterChangesClearTheOverlay()
    {
        QFETCH(QString, change);
        PaneFixture f;
        QSignalSpy shown(&f.pane(), &BackplotPane::pathShown);
        f.setText(kProgram);
        f.showPane();
        WAIT_FOR_PATHS(shown, 1);
        f.runConversion("PC_VM");
        WAIT_FOR_PATHS(shown, 2);
        QVERIFY(f.pane().overlayShown());
        if (change == "typing") {
            f.memo().goToLine(1);
            // One typed character is enough: the overlay belongs to exactly the text the run
            // produced.
            QTest::keyClicks(&f.memo(), "G");
        } else if (change == "clear") {
            f.form().ToolButton6Click();
        } else {
            // The run left the pane in ВМ, and this conversion has МАЯК as its source. The text
            // stays the same, but it is read differently, so the comparison no longer applies.
            f.pane().followConversion(prelvan::ConversionKind::MayakToVm);
        }
        QVERIFY(!f.pane().overlayShown());
        QVERIFY(f.pane().checkLabel->isHidden());
        // All three changes start a third reading, and when it is shown it must come without the
        // overlay.
        WAIT_FOR_PATHS(shown, 3);
        QVERIFY(!f.pane().overlayShown());
    }
};

// Supplies main() with an application object, which widgets need before they are created. The
// class is declared in a source file, so its generated moc code has to be included after it.
QTEST_MAIN(tst_Backplot)
#include "tst_Backplot.moc"

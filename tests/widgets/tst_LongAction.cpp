// The one way the editor's text goes to a worker: the text is locked while the work reads it,
// every failure of the work is reported in one place and changes nothing, and `done` reaches only
// a context that still exists.
#include "widgets/Dialogs.h"
#include "widgets/LongAction.h"
#include "widgets/MemoEditor.h"
#include "widgets/WindowTexts.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>

using namespace prelvan;

namespace {

using Thrower = std::function<void()>;

// Twenty bytes with CRLF line ends; tests compare the editor with it byte for byte to show that
// nothing changed.
const std::string kText = "N1 G1 X1\r\nN2 G1 X2\r\n";

std::string textOf(const MemoEditor& memo)
{
    return memo.programText().bytes;
}

// An editor holding kText with a long action over it, its failures recorded.
struct Bench {
    // The order of the members matters: the action is built on the editor and the spies on the
    // action, and they are destroyed in the reverse order.
    MemoEditor memo;
    prelvan::LongAction action{memo};
    QStringList reports;
    QSignalSpy finished{&action, &prelvan::LongAction::finished};
    QSignalSpy running{&action, &prelvan::LongAction::runningChanged};

    // `threaded` picks the path through the synchronous limit: with 0 the 20 bytes of kText are
    // over it and the work goes to the worker, while the largest std::size_t is never exceeded, so
    // the work runs inside start().
    explicit Bench(bool threaded)
    {
        // Loaded with false so that the editor starts with nothing to undo; the failure test
        // relies on this when it checks canUndo().
        memo.setProgramText(kText, false);
        action.setSynchronousLimit(threaded ? 0 : std::size_t(-1));
        action.setFailureReport([this](const QString& text) { reports << text; });
    }
    // Returns once the action has ended. The wait runs the event loop, which the GUI thread needs
    // to learn that the worker is through.
    void waitForEnd()
    {
        // isRunning() is asked first because an action run at once has already sent `finished`
        // before this call, and waiting for another one would only time out.
        while (action.isRunning())
            QVERIFY(finished.wait(60000));
    }
};

} // namespace

// Lets a std::function be a column of test data, so that each row carries its own way to fail.
Q_DECLARE_METATYPE(Thrower)

class tst_LongAction : public QObject {
    Q_OBJECT
private slots:
    void anyFailureOfTheWorkIsReportedOnceAndChangesNothing_data()
    {
        QTest::addColumn<bool>("threaded");
        QTest::addColumn<Thrower>("thrower");
        QTest::addColumn<QString>("report");
        // Three kinds of failure: a standard exception is reported by its own text, std::bad_alloc
        // by a fixed message although it is a standard exception too, and a thrown int, which has
        // no text at all, by the general message.
        const struct {
            const char* name;
            Thrower thrower;
            QString report;
        } failures[] = {
            {"a standard exception", [] { throw std::runtime_error("disk on fire"); }, "disk on fire"},
            {"out of memory", [] { throw std::bad_alloc(); },
             prelvan::messageText(prelvan::kOutOfMemoryMessage)},
            {"not an exception class", [] { throw 7; },
             prelvan::messageText(prelvan::kUnexpectedFailureMessage)},
        };
        // Each failure is tried on both paths, which makes six rows.
        for (const auto& failure : failures) {
            for (const bool threaded : {false, true}) {
                QTest::addRow("%s, %s", failure.name, threaded ? "on the worker" : "at once")
                    << threaded << failure.thrower << failure.report;
            }
        }
    }
    void anyFailureOfTheWorkIsReportedOnceAndChangesNothing()
    {
        QFETCH(bool, threaded);
        QFETCH(Thrower, thrower);
        QFETCH(QString, report);
        Bench b(threaded);
        bool doneRan = false;
        // Shared by the work, which fills the document, and by `done`, which would show it; the
        // pointer keeps it alive for whichever lambda goes last.
        auto document = std::make_shared<prelvan::PreparedDocument>(b.memo);
        QVERIFY(b.action.start({.context = &b.memo,
                                .phase = QStringLiteral("Загрузка…"),
                                .work =
                                    [document, thrower](std::string_view, prelvan::ActionProgress&) {
                                        // Some text is added before the throw, so that a
                                        // half-filled document exists and would be seen if it
                                        // reached the editor.
                                        document->appendCp1251("half a text", {});
                                        thrower();
                                    },
                                .done =
                                    [&] {
                                        doneRan = true;
                                        b.memo.showDocument(std::move(*document), true);
                                    }}));
        b.waitForEnd();
        QVERIFY(!doneRan);
        // Comparing with a list of one checks the text and that it was reported just once.
        QCOMPARE(b.reports, QStringList{report});
        QCOMPARE(b.finished.size(), 1);
        QCOMPARE(textOf(b.memo), kText);
        QVERIFY(!b.memo.isTextLocked());
        QVERIFY(!b.memo.isReadOnly());
        QVERIFY(!b.memo.canUndo());
    }

    // While the work reads the text in place, nothing may change it: typing (read-only), the
    // whole-text changes and undo are refused, and all work again afterwards.
    void theTextCannotChangeWhileTheWorkReadsIt()
    {
        // Needs the worker: run at once, the work would wait for mayEnd inside start(), and the
        // line that releases it would never be reached.
        Bench b(true);
        b.memo.setProgramText("N0\r\n"); // something to undo
        // Loaded over N0, so an undo that got through would bring N0 back and fail the comparison
        // with kText below.
        b.memo.setProgramText(kText);
        // workStarted holds the GUI thread until the work is really running, and mayEnd keeps the
        // work there while the changes are tried.
        QSemaphore workStarted, mayEnd;
        std::string seen;
        QVERIFY(b.action.start({.context = &b.memo,
                                .phase = QStringLiteral("Обработка…"),
                                .work =
                                    [&](std::string_view text, prelvan::ActionProgress&) {
                                        workStarted.release();
                                        mayEnd.acquire();
                                        // Copied only after the attempts below, so a change to the
                                        // text in place would show in `seen`.
                                        seen = text;
                                    },
                                .done = [] {}}));
        workStarted.acquire();
        QVERIFY(b.memo.isReadOnly());
        QVERIFY(!b.memo.setProgramText("N9\r\n"));
        QVERIFY(!b.memo.clearText());
        QVERIFY(!b.memo.replaceUtf8Text("N9\r\n"));
        QVERIFY(!b.memo.showDocument(prelvan::PreparedDocument(b.memo), true));
        // Gives no result to check here; the comparison of the text after the end shows whether it
        // was refused.
        b.memo.undo();
        QVERIFY(!b.action.start({.context = &b.memo,
                                 .phase = QStringLiteral("x"),
                                 .work = [](std::string_view, prelvan::ActionProgress&) {},
                                 .done = [] {}})); // one action at a time
        mayEnd.release();
        b.waitForEnd();
        QCOMPARE(seen, kText);
        QCOMPARE(textOf(b.memo), kText);
        QVERIFY(!b.memo.isReadOnly());
        QVERIFY(b.memo.setProgramText("N9\r\n"));
        QCOMPARE(textOf(b.memo), std::string("N9\r\n"));
    }

    // A window destroyed while its work runs is never called back; the action still ends.
    void doneIsDroppedWhenItsContextIsGone()
    {
        Bench b(true);
        // An object of its own rather than the editor, so that it can go while the editor and the
        // action live on.
        auto context = std::make_unique<QObject>();
        bool doneRan = false;
        QSemaphore mayEnd;
        QVERIFY(b.action.start({.context = context.get(),
                                .phase = QStringLiteral("Разбивка…"),
                                .work = [&](std::string_view, prelvan::ActionProgress&) { mayEnd.acquire(); },
                                .done = [&] { doneRan = true; }}));
        // Must come before the release: the work is still held by mayEnd, so `done` cannot have
        // run before the context is destroyed.
        context.reset();
        mayEnd.release();
        b.waitForEnd();
        QVERIFY(!doneRan);
        // Dropping `done` must not drop the rest of the ending: `finished` is still sent and the
        // text is unlocked.
        QCOMPARE(b.finished.size(), 1);
        QVERIFY(!b.memo.isTextLocked());
    }

    // `done` may go on with a second step (Save: convert, then write): the action ends, and says so
    // once, only after that step. A step started from `done` without then() is refused.
    void finishedComesAfterTheLastStep_data()
    {
        QTest::addColumn<bool>("threaded");
        QTest::newRow("at once") << false;
        QTest::newRow("on the worker") << true;
    }
    void finishedComesAfterTheLastStep()
    {
        QFETCH(bool, threaded);
        Bench b(threaded);
        QStringList steps;
        // Makes a work that records its name. The name is captured by value because the argument
        // is gone by the time the work runs.
        const auto step = [&](const QString& name) {
            return [&, name](std::string_view, prelvan::ActionProgress&) { steps << name; };
        };
        // Builds a new Step at each call, since one is spent on the refused start and another on
        // the accepted one.
        const auto writeStep = [&] {
            return prelvan::LongAction::Step{.context = &b.memo,
                                             .phase = QStringLiteral("Запись…"),
                                             .work = step("write"),
                                             .done = [&] { steps << QStringLiteral("written"); }};
        };
        QVERIFY(b.action.start(
            {.context = &b.memo, .phase = QStringLiteral("Запись…"), .work = step("convert"), .done = [&] {
                 // Inside `done` the action has not ended yet, which is why a plain start() is
                 // refused here and the next step has to go through then().
                 QCOMPARE(b.finished.size(), 0);
                 QVERIFY(!b.action.start(writeStep()));
                 b.action.then([&] { QVERIFY(b.action.start(writeStep())); });
             }}));
        b.waitForEnd();
        // The refused start left no trace: "write" appears once, after "convert", and its own
        // `done` adds "written".
        QCOMPARE(steps, (QStringList{"convert", "write", "written"}));
        QCOMPARE(b.finished.size(), 1);
        // Announced once each way, or not at all when it never left the GUI thread.
        const QList<QList<QVariant>> expected =
            threaded ? QList<QList<QVariant>>{{true}, {false}} : QList<QList<QVariant>>{};
        QCOMPARE(QList<QList<QVariant>>(b.running), expected);
    }

    // A cancel is a request that the work has to ask about. The semaphores fix the order: the work
    // starts, cancel() is called, and only then may the work ask.
    void cancelReachesTheWork()
    {
        Bench b(true);
        QSemaphore workStarted, mayEnd;
        bool cancelSeen = false;
        QVERIFY(b.action.start({.context = &b.memo,
                                .phase = QStringLiteral("Обработка…"),
                                .work =
                                    [&](std::string_view, prelvan::ActionProgress& progress) {
                                        workStarted.release();
                                        mayEnd.acquire();
                                        cancelSeen = progress.cancelRequested();
                                    },
                                .done = [] {}}));
        workStarted.acquire();
        b.action.cancel();
        mayEnd.release();
        b.waitForEnd();
        QVERIFY(cancelSeen);
    }

    // Where the cancel meets the work decides what it does: a work that stops is no failure and
    // gets `cancelled` instead of `done`; one past its last question applies its result, but the
    // step its `done` starts stops at its first question; a droppable one ends the action at once.
    void aCancelEndsTheActionWhereItMeetsTheWork()
    {
        // The three ways differ in what the work does after the cancel: it asks and stops, it asks
        // nothing and returns normally, or it has declared beforehand that it may be abandoned.
        enum Way { Stops, PastItsLastQuestion, Droppable };
        for (const Way way : {Stops, PastItsLastQuestion, Droppable}) {
            Bench b(true);
            QSignalSpy cancelledSignal(&b.action, &prelvan::LongAction::actionCancelled);
            QSemaphore workStarted, mayEnd;
            QStringList ran;
            // Asks about the cancel straight away. Nobody calls cancel() a second time, so it
            // stops only if the request made during the first step still stands for the whole
            // action.
            auto secondStep = [&] {
                b.action.start({.context = &b.memo,
                                .phase = QStringLiteral("Запись…"),
                                .work =
                                    [](std::string_view, prelvan::ActionProgress& progress) {
                                        prelvan::stopIfCancelled(progress.cancelled());
                                    },
                                .done = [&] { ran << "second done"; },
                                .cancelled = [&] { ran << "second cancelled"; }});
            };
            QVERIFY(b.action.start({.context = &b.memo,
                                    .phase = QStringLiteral("Обработка…"),
                                    .work =
                                        [&, way](std::string_view, prelvan::ActionProgress& progress) {
                                            // Declared before workStarted is released; otherwise
                                            // the cancel could come first and find a work that is
                                            // not yet droppable.
                                            if (way == Droppable)
                                                progress.setDroppable();
                                            workStarted.release();
                                            mayEnd.acquire();
                                            if (way != PastItsLastQuestion)
                                                prelvan::stopIfCancelled(progress.cancelled());
                                        },
                                    .done =
                                        [&] {
                                            ran << "done";
                                            b.action.then(secondStep);
                                        },
                                    .cancelled = [&] { ran << "cancelled"; }}));
            workStarted.acquire();
            b.action.cancel();
            // The work is still held by mayEnd here, so an action that has already ended did not
            // wait for it: true only for the droppable one.
            QCOMPARE(b.action.isRunning(), way != Droppable);
            mayEnd.release();
            b.waitForEnd();
            // A dropped work outlives its action and still uses the semaphores of this pass of the
            // loop by reference, so it has to be over before they are destroyed.
            b.action.waitForDroppedWork();
            // With PastItsLastQuestion the first step runs `done`, which queues the second, and
            // that one ends in its own `cancelled`. The other two never reach `done`, so no second
            // step starts.
            const QStringList expected = way == PastItsLastQuestion ? QStringList{"done", "second cancelled"}
                                                                    : QStringList{"cancelled"};
            QCOMPARE(ran, expected);
            // One signal for the whole action, even when the cancel took effect in the second
            // step, and no failure report, as stopping on request is not a failure.
            QCOMPARE(cancelledSignal.size(), 1);
            QCOMPARE(b.finished.size(), 1);
            QVERIFY(b.reports.isEmpty());
            QVERIFY(!b.memo.isReadOnly());
        }
    }
};

QTEST_MAIN(tst_LongAction)
#include "tst_LongAction.moc"

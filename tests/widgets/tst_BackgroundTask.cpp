// Work off the GUI thread hands back its result, or what it threw, to a context that still exists
// and only for the newest request.
#include "widgets/BackgroundTask.h"

#include <QSemaphore>
#include <QtTest>

#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

namespace {

using Task = prelvan::BackgroundTask<int>;

// Runs the event loop until `ready` says yes.
bool waitFor(const std::function<bool()>& ready)
{
    return QTest::qWaitFor(ready, 20000);
}

} // namespace

class tst_BackgroundTask : public QObject {
    Q_OBJECT
private slots:
    void resultArrivesOnTheContextsThread()
    {
        QObject context;
        Task task(context);
        std::optional<int> got;
        std::thread::id workThread, doneThread;
        task.run(
            [&](const prelvan::CancelCheck&) {
                workThread = std::this_thread::get_id();
                return 42;
            },
            [&](std::future<int>& result) {
                doneThread = std::this_thread::get_id();
                got = result.get();
            });
        QVERIFY(task.isRunning());
        QVERIFY(waitFor([&] { return got.has_value(); }));
        QCOMPARE(*got, 42);
        QVERIFY(!task.isRunning());
        QCOMPARE(doneThread, std::this_thread::get_id());
        QVERIFY(workThread != doneThread);
    }

    void anExceptionOfTheWorkIsDelivered()
    {
        QObject context;
        Task task(context);
        QString caught;
        task.run([](const prelvan::CancelCheck&) -> int { throw std::runtime_error("no such file"); },
                 [&](std::future<int>& result) {
                     try {
                         result.get();
                     } catch (const std::runtime_error& error) {
                         caught = QString::fromUtf8(error.what());
                     }
                 });
        QVERIFY(waitFor([&] { return !caught.isEmpty(); }));
        QCOMPARE(caught, QStringLiteral("no such file"));
    }

    // An older run that ends after a newer one is asked to stop and never heard of; so is one
    // cancelled outright.
    void aRunOvertakenIsStoppedAndDropped_data()
    {
        QTest::addColumn<bool>("byNewerRun");
        QTest::newRow("by a newer run") << true;
        QTest::newRow("by cancel") << false;
    }
    void aRunOvertakenIsStoppedAndDropped()
    {
        QFETCH(bool, byNewerRun);
        QObject context;
        Task task(context);
        QSemaphore started, mayEnd;
        bool stopSeen = false;
        QList<int> got;
        task.run(
            [&](const prelvan::CancelCheck& cancelled) {
                started.release();
                mayEnd.acquire();
                stopSeen = cancelled();
                return 1;
            },
            [&](std::future<int>& result) { got << result.get(); });
        started.acquire();
        if (byNewerRun)
            task.run([](const prelvan::CancelCheck&) { return 2; },
                     [&](std::future<int>& result) { got << result.get(); });
        else
            task.cancel();
        QCOMPARE(task.isRunning(), byNewerRun);
        mayEnd.release();
        task.wait();
        QTest::qWait(50); // any completion still queued is delivered
        QVERIFY(stopSeen);
        QCOMPARE(got, byNewerRun ? QList<int>{2} : QList<int>{});
    }

    // A context that goes while its work runs is never called back, and the work, asked to stop,
    // is waited for: it may use what the context owned until then.
    void aContextGoneBeforeTheEndHearsNothing()
    {
        auto context = std::make_unique<QObject>();
        auto task = std::make_unique<Task>(*context);
        QSemaphore started;
        bool doneRan = false;
        std::atomic<bool> workEnded{false};
        task->run(
            [&](const prelvan::CancelCheck& cancelled) {
                started.release();
                while (!cancelled())
                    std::this_thread::yield();
                workEnded = true;
                return 0;
            },
            [&](std::future<int>&) { doneRan = true; });
        started.acquire();
        task.reset(); // the context's members go first
        QVERIFY(workEnded);
        context.reset();
        QTest::qWait(50);
        QVERIFY(!doneRan);
    }

    // Queued just before the task and its context go, the completion goes with them.
    void aCompletionQueuedForAContextThatGoesIsDropped()
    {
        auto context = std::make_unique<QObject>();
        auto task = std::make_unique<Task>(*context);
        bool doneRan = false;
        task->run([](const prelvan::CancelCheck&) { return 0; }, [&](std::future<int>&) { doneRan = true; });
        task->wait();
        task.reset();
        context.reset();
        QTest::qWait(50);
        QVERIFY(!doneRan);
    }
};

QTEST_GUILESS_MAIN(tst_BackgroundTask)
#include "tst_BackgroundTask.moc"

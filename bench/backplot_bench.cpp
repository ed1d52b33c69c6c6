// Times the backplot pane on a large program, headless.
//   prelvan-backplot-bench --input FILE [--dialect pc|vm|mayak] [--rounds N] [--screenshot PNG]
// Rows (median over the rounds, in seconds):
//   reading       the pane shown until the path is on the screen (off the GUI thread)
//   show          of that, the dock's show on the GUI thread (layout, copy of the text)
//   longest stall the longest the GUI thread went without turning its event loop meanwhile
//   first image   the image of the whole fitted path (drawn off the GUI thread)
//   zoom step     one wheel step about a point and its repaint (the last image, scaled)
//   zoom image    from that wheel step until the image for the new view is on the screen
//   pan step      one mouse move of a drag and its repaint (the last image, moved)
//   pan image     from the end of the drag until the image for the new place is on the screen
//   click         finding the move nearest to a click
//   overlay       after a conversion run: both texts read and checked until the pane shows it (once)
// With --screenshot the pane, fitted, is saved as a PNG.
#include "Controls.h"
#include "ScriptedDialogs.h"
#include "app/MainWindow.h"
#include "app/ProgramBody.h"
#include "files/TextFile.h"
#include "toolpath/ui/BackplotDock.h"
#include "toolpath/ui/BackplotPane.h"
#include "toolpath/ui/BackplotView.h"
#include "widgets/FileNames.h"
#include "widgets/MemoEditor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace prelvan;

namespace {

double secondsOf(const std::function<void()>& action)
{
    QElapsedTimer clock;
    clock.start();
    action();
    return double(clock.nsecsElapsed()) / 1e9;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void wheel(QWidget& view, QPoint at, int delta)
{
    QWheelEvent event(at, view.mapToGlobal(at), {}, {0, delta}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&view, &event);
}

void mouse(QWidget& view, QEvent::Type type, QPoint at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, view.mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, {});
    QCoreApplication::sendEvent(&view, &event);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QString input, screenshot, dialect = QStringLiteral("pc");
    int rounds = 3;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        const bool hasValue = i + 1 < argc;
        if (arg == "--input" && hasValue)
            input = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--screenshot" && hasValue)
            screenshot = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--dialect" && hasValue)
            dialect = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--rounds" && hasValue)
            rounds = std::max(1, std::atoi(argv[++i]));
        else
            input.clear(), i = argc;
    }
    const QMap<QString, QString> dialects{{"pc", "ПК"}, {"vm", "ВМ"}, {"mayak", "МАЯК"}};
    if (input.isEmpty() || !dialects.contains(dialect)) {
        std::fprintf(stderr,
                     "usage: prelvan-backplot-bench --input FILE [--dialect pc|vm|mayak] [--rounds N] "
                     "[--screenshot PNG]\n");
        return 2;
    }
    std::string bytes;
    if (!prelvan::readBytes(prelvan::filePathFromQt(input), bytes).ok) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(input));
        return 1;
    }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    Project1 app(dialogs,
                 {dir.filePath("parts"), dir.filePath("settings.ini"), dir.filePath("machines.ini")});
    TForm1& form = *app.Form1;
    BackplotDock& dock = *form.findChild<BackplotDock*>();
    BackplotPane& pane = *dock.pane();
    BackplotView& view = *pane.view();
    form.resize(1400, 800);
    form.show();
    pane.dialectBox->setCurrentIndex(pane.dialectBox->findText(dialects[dialect]));

    std::map<std::string, std::vector<double>> times;
    for (int round = 0; round < rounds; ++round) {
        // A new text while the pane is hidden: showing it reads the text.
        dock.hide();
        ui<MemoEditor>(form, "memo1")->setProgramText(bytes, false);
        QCoreApplication::processEvents();
        // The GUI thread's longest pause while the path is read: a timer that should fire every 5 ms.
        QElapsedTimer tick;
        double longest = 0.0;
        QTimer beat;
        beat.setInterval(5);
        QObject::connect(&beat, &QTimer::timeout, [&] {
            longest = std::max(longest, double(tick.nsecsElapsed()) / 1e9);
            tick.restart();
        });
        QEventLoop loop;
        QObject::connect(&pane, &BackplotPane::pathShown, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        tick.start();
        beat.start();
        times["show"].push_back(secondsOf([&] { dock.show(); }));
        loop.exec();
        times["reading"].push_back(double(clock.nsecsElapsed()) / 1e9);
        // The pane shows the path (the picture, its figures and findings) on the GUI thread before
        // it says so: that pause counts too.
        longest = std::max(longest, double(tick.nsecsElapsed()) / 1e9);
        beat.stop();
        times["longest stall"].push_back(longest);

        // Waits for the image of the view as it is now.
        auto image = [&] {
            QEventLoop drawn;
            QObject::connect(&view, &BackplotView::drawn, &drawn, &QEventLoop::quit);
            view.repaint();
            if (!view.imageIsCurrent())
                drawn.exec();
        };
        image();
        view.resize(view.width() - 1, view.height()); // a fresh image of the whole path
        times["first image"].push_back(secondsOf(image));
        const QPoint middle(view.width() / 2, view.height() / 2);
        for (int step = 0; step < 4; ++step) {
            QElapsedTimer sinceStep;
            sinceStep.start();
            times["zoom step"].push_back(secondsOf([&] {
                wheel(view, middle + QPoint(30, 20), step < 2 ? 120 : -120);
                view.repaint();
            }));
            image();
            times["zoom image"].push_back(double(sinceStep.nsecsElapsed()) / 1e9);
        }
        mouse(view, QEvent::MouseButtonPress, middle);
        for (int step = 1; step <= 8; ++step)
            times["pan step"].push_back(secondsOf([&] {
                mouse(view, QEvent::MouseMove, middle + QPoint(10 * step, 5 * step));
                view.repaint();
            }));
        times["pan image"].push_back(secondsOf([&] {
            mouse(view, QEvent::MouseButtonRelease, middle + QPoint(80, 40));
            image();
        }));
        times["click"].push_back(secondsOf([&] { view.moveNear(middle); }));
    }

    // After a conversion run: the text before it and the editor's text, read and checked. The
    // editor's text stands in for the converted one; the figure is the same for any pair.
    {
        QEventLoop loop;
        QObject::connect(&pane, &BackplotPane::pathShown, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        pane.showConversion(prelvan::ConversionKind::PcToMayak);
        pane.showRunCheck(std::make_shared<const RunCheck>(
            checkRun(bytes, bytes, *prelvan::conversionDialects(prelvan::ConversionKind::PcToMayak))));
        loop.exec();
        times["overlay"].push_back(double(clock.nsecsElapsed()) / 1e9);
    }

    std::printf("%zu moves, %d rounds\n", view.path() ? view.path()->moves.size() : 0, rounds);
    for (const char* row : {"reading", "show", "longest stall", "first image", "zoom step", "zoom image",
                            "pan step", "pan image", "click", "overlay"})
        std::printf("%-14s %8.4fs\n", row, median(times[row]));

    if (!screenshot.isEmpty()) {
        view.fit();
        QEventLoop drawn;
        QObject::connect(&view, &BackplotView::drawn, &drawn, &QEventLoop::quit);
        view.repaint();
        if (!view.imageIsCurrent())
            drawn.exec();
        pane.grab().save(screenshot);
    }
    return 0;
}

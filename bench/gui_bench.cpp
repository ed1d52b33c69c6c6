// Times the main window's commands on a large program, headless, each against the time the editor
// widget itself needs to take the same text, and measures how long each leaves the window without
// an answer: a 5 ms heartbeat timer on the GUI thread records the longest gap between its ticks
// while the action works (its stall).
//   prelvan-gui-bench --input FILE [--vm FILE] [--mayak FILE] [--rounds N] [--raw] [--save-only]
//                     [--view] [--screenshot PNG]
// Each round opens the PC program afresh and then runs it with PC-MAYAK, undoes the run, replaces,
// upper-cases, saves and splits it, then runs PC-VM, and VM-MAYAK and MAYAK-VM on the programs of
// those dialects when given. After each conversion run the check of its path is timed on its own
// ("... path check": from the end of the run to the verdict). Every figure is the median over the rounds.
// With --raw the rows are printed as "action|seconds|stall seconds|editor seconds"; with --save-only a round
// only opens the file, untimed, and times its saving. With --view a round opens the file and scrolls through
// it, once in the plain editor and once with line numbers and NC colouring, and the rows compare the two, by
// median and by fastest round ("action|plain|decorated|plain fastest|decorated fastest" in seconds with
// --raw). Unless --save-only or --view, each round then starts each of those actions on the PC program again
// and presses "Отмена" halfway through (at half its shortest time): the "Cancel ..." rows give the time from
// the press until the window is idle again, and the action's longest stall.
#include "Controls.h"
#include "ScriptedDialogs.h"
#include "app/MainWindow.h"
#include "app/ProgramBody.h"
#include "files/TextFile.h"
#include "processing/ui/ParametersWindow.h"
#include "splitting/ui/SplitWindow.h"
#include "widgets/Cp1251.h"
#include "widgets/FileNames.h"
#include "widgets/MemoEditor.h"

#if __has_include("widgets/ReplaceDialog.h")
#include "widgets/ReplaceDialog.h"
#define PRELVAN_BENCH_EDITOR_TOOLS 1
#endif
#if __has_include("toolpath/ui/ConversionCheck.h")
#include "toolpath/ui/ConversionCheck.h"
#define PRELVAN_BENCH_CONVERSION_CHECK 1
#endif
#if __has_include("widgets/LongAction.h")
#include "widgets/LongAction.h"
#define PRELVAN_BENCH_LONG_ACTIONS 1
#endif

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace prelvan;

namespace {

// Ticks every 5 ms on the GUI thread and keeps the longest gap between two ticks since reset().
class Heartbeat {
public:
    Heartbeat()
    {
        clock_.start();
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
            ++ticks_;
        });
        timer_.start(5);
    }
    void reset()
    {
        last_ = clock_.nsecsElapsed();
        longest_ = 0;
    }
    // Lets the gap the action ends in close with one more tick.
    void closeGap()
    {
        const long seen = ticks_;
        while (ticks_ == seen)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    double longestSeconds() const { return double(longest_) / 1e9; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
    long ticks_ = 0;
};

struct Timing {
    double seconds = 0;
    double stall = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Paints the editor with the given line at the top, as scrolling there would.
void showFrom(MemoEditor& memo, int line)
{
    memo.setFirstVisibleLine(line);
    memo.viewport()->repaint();
}

// What a reader does with a long program: pages down from the top, jumps about with the scroll
// bar, goes to the end and pages up, goes back to the top.
void scrollThrough(MemoEditor& memo)
{
    const int lines = memo.lines();
    const int page = std::max(1, int(memo.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN)));
    for (int i = 0; i < 200; ++i)
        showFrom(memo, i * page);
    for (int i = 0; i <= 200; ++i)
        showFrom(memo, int(std::int64_t(lines) * i / 200));
    for (int i = 0; i < 200; ++i)
        showFrom(memo, std::max(0, lines - (i + 1) * page));
    showFrom(memo, 0);
}

// Whether painting really asked for styles: some byte of the first screen is not plain.
bool firstScreenStyled(MemoEditor& memo)
{
    const long end = memo.SendScintilla(
        QsciScintillaBase::SCI_POSITIONFROMLINE,
        static_cast<unsigned long>(memo.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN)));
    for (long at = 0; at < end; ++at)
        if (memo.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(at)) != 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QString input, vmInput, mayakInput, screenshot;
    int rounds = 3;
    bool raw = false;
    bool saveOnly = false;
    bool view = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        const bool hasValue = i + 1 < argc;
        if (arg == "--input" && hasValue)
            input = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--vm" && hasValue)
            vmInput = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--mayak" && hasValue)
            mayakInput = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--screenshot" && hasValue)
            screenshot = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--rounds" && hasValue)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--raw")
            raw = true;
        else if (arg == "--save-only")
            saveOnly = true;
        else if (arg == "--view")
            view = true;
        else
            input.clear(), i = argc;
    }
    if (input.isEmpty()) {
        std::fprintf(stderr,
                     "usage: prelvan-gui-bench --input FILE [--vm FILE] [--mayak FILE] [--rounds N] [--raw] "
                     "[--save-only] [--view] [--screenshot PNG]\n");
        return 2;
    }
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("parts"));
    ScriptedDialogs dialogs;
    Project1 app(dialogs, ProgramPlaces{dir.filePath("parts"), dir.filePath("settings.ini"),
                                        dir.filePath("machines.ini")});
    TForm1& form = *app.Form1;
    form.show();
    QCoreApplication::processEvents();

    std::string bytes;
    if (!prelvan::readBytes(prelvan::filePathFromQt(input), bytes).ok) {
        std::fprintf(stderr, "prelvan-gui-bench: cannot read %s\n", qPrintable(input));
        return 1;
    }
    // The editor's own time to take the text: UTF-8 straight into the widget, nothing else.
    const QByteArray utf8 = prelvan::cp1251ToUtf8(bytes);
    bytes.clear();
    bytes.shrink_to_fit();
    auto editorTakes = [&] {
        ui<MemoEditor>(form, "memo1")->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
        ui<MemoEditor>(form, "memo1")
            ->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()),
                            utf8.constData());
    };

    Heartbeat heartbeat;
    // Until the window is free for the next command.
    auto waitIdle = [&] {
#ifdef PRELVAN_BENCH_LONG_ACTIONS
        while (form.longAction().isRunning())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
#endif
        QCoreApplication::processEvents();
    };
    auto measure = [&](const std::function<void()>& action) {
        heartbeat.reset();
        QElapsedTimer clock;
        clock.start();
        action();
        waitIdle();
        Timing t;
        t.seconds = double(clock.nsecsElapsed()) / 1e9;
        heartbeat.closeGap();
        t.stall = heartbeat.longestSeconds();
        return t;
    };
    if (view) {
        // Plain and decorated take turns in going first, so neither gains from the other's warm caches.
        std::map<bool, std::vector<double>> opens, scrolls;
        for (int round = 0; round < rounds; ++round) {
            for (bool decorated : {round % 2 == 0, round % 2 != 0}) {
                ui<MemoEditor>(form, "memo1")->setDecorated(decorated);
                dialogs.choices = {prelvan::Dialogs::Answer::No};
                dialogs.openNames = {input};
                opens[decorated].push_back(measure([&] { form.ToolButton1Click(); }).seconds);
                scrolls[decorated].push_back(
                    measure([&] { scrollThrough(*ui<MemoEditor>(form, "memo1")); }).seconds);
                if (decorated && !firstScreenStyled(*ui<MemoEditor>(form, "memo1"))) {
                    std::fprintf(stderr, "prelvan-gui-bench: the editor was not painted\n");
                    return 1;
                }
            }
        }
        // The fastest round shows the cost itself when other work shares the machine.
        if (!raw)
            std::printf("%-30s %10s %10s %7s %10s %10s %7s\n", "GUI action", "plain", "decorated", "ratio",
                        "fastest", "fastest", "ratio");
        for (const auto& [action, times] :
             {std::pair{"Open", &opens}, std::pair{"Scroll 600 screens", &scrolls}}) {
            const double plain = median((*times)[false]);
            const double decorated = median((*times)[true]);
            const double plainMin = *std::min_element((*times)[false].begin(), (*times)[false].end());
            const double decoratedMin = *std::min_element((*times)[true].begin(), (*times)[true].end());
            if (raw)
                std::printf("%s|%.4f|%.4f|%.4f|%.4f\n", action, plain, decorated, plainMin, decoratedMin);
            else
                std::printf("%-30s %9.3fs %9.3fs %6.2fx %9.3fs %9.3fs %6.2fx\n", action, plain, decorated,
                            decorated / plain, plainMin, decoratedMin, decoratedMin / plainMin);
        }
        return 0;
    }

    std::vector<std::string> order;
    std::map<std::string, std::vector<Timing>> times;
    auto timed = [&](const std::string& action, const std::function<void()>& what) {
        if (!times.count(action))
            order.push_back(action);
        times[action].push_back(measure(what));
    };
    // Open, the text before it thrown away; a round stops if nothing was opened.
    auto startOpen = [&](const QString& file) {
        dialogs.choices = {prelvan::Dialogs::Answer::No};
        dialogs.openNames = {file};
        form.ToolButton1Click();
    };
    auto checkOpened = [&](const QString& file) {
        if (ui<MemoEditor>(form, "memo1")->lineCount() == 0 ||
            form.currentFile() != QFileInfo(file).absoluteFilePath()) {
            std::fprintf(stderr, "prelvan-gui-bench: %s was not opened\n", qPrintable(file));
            std::exit(1);
        }
    };
    auto open = [&](const QString& file) {
        startOpen(file);
        waitIdle();
        checkOpened(file);
    };
    auto runWith = [&](QRadioButton* conversion) {
        conversion->setChecked(true);
        form.ObrabotkaClick();
    };
    // A conversion run, then the check of its path until its verdict.
    auto timedRun = [&](const std::string& conversion, QRadioButton* button) {
        timed("Run with " + conversion + " conversion", [&] { runWith(button); });
#ifdef PRELVAN_BENCH_CONVERSION_CHECK
        timed("  " + conversion + " path check", [&] {
            while (form.findChild<ConversionCheck*>()->isRunning())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        });
#endif
    };

    for (int round = 0; round < rounds; ++round) {
        timed("editor takes the text", editorTakes);
        ui<MemoEditor>(form, "memo1")->SendScintilla(QsciScintillaBase::SCI_CLEARALL);

        if (saveOnly) {
            open(input);
            dialogs.saveNames = {dir.filePath("saved.nc")};
            dialogs.answers = {true};
            timed("Save", [&] { form.ToolButton2Click(); });
            continue;
        }
        timed("Open", [&] { startOpen(input); });
        checkOpened(input);
        timedRun("PC-MAYAK", app.Form2->PC_MAYAK);
        timed("Undo of a run", [&] { ui<MemoEditor>(form, "memo1")->undo(); });
#ifdef PRELVAN_BENCH_EDITOR_TOOLS
        form.ToolButton9Click();
        ui<ReplaceDialog>(form, "ReplaceDialog1")->setFindText(QStringLiteral("G1"));
        ui<ReplaceDialog>(form, "ReplaceDialog1")->setReplaceText(QStringLiteral("G01"));
        timed("Replace All G1 -> G01", [&] { form.ReplaceDialog1Replace(); });
        ui<ReplaceDialog>(form, "ReplaceDialog1")->hide();
        timed("Upper case", [&] { form.ToolButton5Click(); });
#endif
        dialogs.saveNames = {dir.filePath("saved.nc")};
        dialogs.answers = {true}; // replace the file a round before saved
        timed("Save", [&] { form.ToolButton2Click(); });
        app.Form5->Edit1->setText(QStringLiteral("700"));
        timed("Split 700 KB", [&] { app.Form5->ButtonObpabotkaClick(); });
        open(input);
        timedRun("PC-VM", app.Form2->PC_VM);
        if (!vmInput.isEmpty()) {
            open(vmInput);
            timedRun("VM-MAYAK", app.Form2->VM_MAYAK);
        }
        if (!mayakInput.isEmpty()) {
            open(mayakInput);
            timedRun("MAYAK-VM", app.Form2->MAYAK_VM);
        }
        if (!dialogs.errors.isEmpty()) {
            std::fprintf(stderr, "prelvan-gui-bench: %s\n", qPrintable(dialogs.errors.join('\n')));
            return 1;
        }
    }

#ifdef PRELVAN_BENCH_LONG_ACTIONS
    // Cancel halfway: the action runs for half its shortest time, then "Отмена" is pressed.
    auto shortestSeconds = [&](const std::string& action) {
        double shortest = times[action].front().seconds;
        for (const Timing& t : times[action])
            shortest = std::min(shortest, t.seconds);
        return shortest;
    };
    auto cancelHalfway = [&](const std::string& action, const std::function<void()>& start) {
        const qint64 after = qint64(shortestSeconds(action) / 2 * 1e9);
        heartbeat.reset();
        QElapsedTimer clock;
        clock.start();
        start();
        while (form.longAction().isRunning() && clock.nsecsElapsed() < after)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!form.longAction().isRunning()) {
            std::fprintf(stderr, "prelvan-gui-bench: %s ended before it could be cancelled\n",
                         action.c_str());
            std::exit(1);
        }
        QElapsedTimer latency;
        latency.start();
        ui<QPushButton>(form, "actionCancel")->click();
        waitIdle();
        Timing t;
        t.seconds = double(latency.nsecsElapsed()) / 1e9;
        heartbeat.closeGap();
        t.stall = heartbeat.longestSeconds();
        if (form.statusPanelText(1) != QStringLiteral(" Отменено")) {
            std::fprintf(stderr, "prelvan-gui-bench: %s was not cancelled\n", action.c_str());
            std::exit(1);
        }
        // Each row on its own: the work of a cancelled action may still end unseen (a document
        // filled for nothing, a split's temporary files removed) and would share the machine.
        form.longAction().waitForDroppedWork();
        const std::string row = "Cancel " + action;
        if (!times.count(row))
            order.push_back(row);
        times[row].push_back(t);
    };
    if (!saveOnly) {
        for (int round = 0; round < rounds; ++round) {
            open(input);
            cancelHalfway("Run with PC-MAYAK conversion", [&] { runWith(app.Form2->PC_MAYAK); });
#ifdef PRELVAN_BENCH_EDITOR_TOOLS
            form.ToolButton9Click();
            cancelHalfway("Replace All G1 -> G01", [&] { form.ReplaceDialog1Replace(); });
            ui<ReplaceDialog>(form, "ReplaceDialog1")->hide();
            cancelHalfway("Upper case", [&] { form.ToolButton5Click(); });
#endif
            dialogs.saveNames = {dir.filePath("saved.nc")};
            dialogs.answers = {true};
            cancelHalfway("Save", [&] { form.ToolButton2Click(); });
            cancelHalfway("Split 700 KB", [&] { app.Form5->ButtonObpabotkaClick(); });
            cancelHalfway("Open", [&] { startOpen(input); });
        }
    }
#endif

    auto medianOf = [&](const std::string& action, double Timing::*field) {
        std::vector<double> values;
        for (const Timing& t : times[action])
            values.push_back(t.*field);
        return median(values);
    };
    const double editor = medianOf("editor takes the text", &Timing::seconds);
    if (!raw)
        std::printf("%-30s %10s %10s %10s %7s\n", "GUI action", "prelvan", "stall", "editor", "ratio");
    for (const std::string& action : order) {
        if (action == "editor takes the text")
            continue;
        const double ours = medianOf(action, &Timing::seconds);
        const double stall = medianOf(action, &Timing::stall);
        if (raw)
            std::printf("%s|%.4f|%.4f|%.4f\n", action.c_str(), ours, stall, editor);
        else
            std::printf("%-30s %9.3fs %9.3fs %9.3fs %6.2fx\n", action.c_str(), ours, stall, editor,
                        ours / editor);
    }

    if (!screenshot.isEmpty()) {
        std::string head;
        prelvan::readBytes(prelvan::filePathFromQt(input), head);
        ui<MemoEditor>(form, "memo1")->setProgramText(std::string_view(head).substr(0, 2000));
        QCoreApplication::processEvents();
        form.grab().save(screenshot);
    }
    return 0;
}

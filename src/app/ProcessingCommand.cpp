#include "app/ProcessingCommand.h"

#include "app/UndoSteps.h"
#include "common/ProgramLines.h"
#include "conversion/ConversionMemory.h"
#include "conversion/RunWarnings.h"
#include "files/LargeBuffer.h"
#include "processing/ProcessingRun.h"
#include "toolpath/DetectDialect.h"
#include "toolpath/Dialect.h"
#include "widgets/Cp1251.h"
#include "widgets/Dialogs.h"
#include "widgets/LongAction.h"
#include "widgets/MemoEditor.h"
#include "widgets/WindowTexts.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>

#include <atomic>
#include <optional>

namespace prelvan {

using prelvan::messageText;

namespace {

// A run's counters, kept by the run on its thread and painted by the window on its own: at the
// long action's pace while the run works, and once more at the end with their exact final values.
class RunCounters : public prelvan::ProcessingDisplay {
public:
    void setTotalLines(int64_t count) override { totalLines_ = count; }
    void setProcessedLine(int64_t number) override { processedLine_ = number; }
    void setProgress(int32_t barPosition) override { barPosition_ = barPosition; }

    void paint(RunView& view)
    {
        if (const int64_t total = totalLines_; total >= 0 && total != paintedTotal_) {
            view.totalLines.setText(QString::number(total));
            paintedTotal_ = total;
        }
        if (const int64_t processed = processedLine_; processed > 0)
            view.processedLines.setText(QString::number(processed));
        if (const int32_t bar = barPosition_; bar >= 0) {
            view.bar.setValue(bar);
            view.progressText.setText(messageText(prelvan::progressText(view.bar.value())));
        }
    }

private:
    std::atomic<int64_t> totalLines_{-1};
    std::atomic<int64_t> processedLine_{0};
    std::atomic<int32_t> barPosition_{-1};
    int64_t paintedTotal_ = -1;
};

// What the two counters show, kept with a run's undo step for either side of it.
struct CounterTexts {
    QString total;
    QString processed;

    static CounterTexts of(const RunView& view)
    {
        return {view.totalLines.text(), view.processedLines.text()};
    }
    void show(RunView& view) const
    {
        view.totalLines.setText(total);
        view.processedLines.setText(processed);
    }
};

// What the run's work leaves for the window.
struct RunOutcome {
    RunCounters counters;
    prelvan::PreparedDocument document;
    int64_t unmappableLine = 0;
    std::optional<int64_t> failedLine; // with `failure`
    std::string failure;
    prelvan::RunWarnings warnings;
    std::shared_ptr<const std::string> source;    // the text before a conversion, code page 1251
    std::shared_ptr<const std::string> converted; // and after it
    std::optional<prelvan::Dialect> otherDialect; // the text reads as it, not as the conversion's source
};

} // namespace

ProcessingCommand::ProcessingCommand(RunView view, prelvan::Dialogs& dialogs, prelvan::LongAction& longAction,
                                     prelvan::ConversionMemory& conversionMemory, UndoSteps& undoSteps,
                                     std::function<prelvan::ConversionKind()> chosenConversion,
                                     QObject* parent)
    : QObject(parent), view_(view), dialogs_(dialogs), longAction_(longAction),
      conversionMemory_(conversionMemory), undoSteps_(undoSteps),
      chosenConversion_(std::move(chosenConversion))
{
}

std::function<void(bool undone)> ProcessingCommand::clearStep()
{
    if (!convertedShown_)
        return {};
    return [this](bool undone) { setConvertedShown(undone); };
}

void ProcessingCommand::setConvertedShown(bool converted)
{
    convertedShown_ = converted;
    if (converted)
        emit conversionApplied();
    else
        emit conversionUndone();
}

void ProcessingCommand::run(bool dialectConfirmed)
{
    if (longAction_.isRunning())
        return;
    prelvan::ProcessingOptions options;
    options.NomerKadra = view_.NomerKadra.isChecked();
    options.Probel = view_.Probel.isChecked();
    options.Pustostr = view_.Pustostr.isChecked();
    options.conversion = chosenConversion_();

    if (const auto refusal = prelvan::processingRefusal(options, view_.memo.lineCount() > 0)) {
        dialogs_.showMessage(&view_.window, messageText(*refusal));
        return;
    }

    // What the counters say of the text before the run, for the Undo of the run.
    const CounterTexts countersBefore = CounterTexts::of(view_);
    auto outcome = std::make_shared<RunOutcome>();
    outcome->document = prelvan::PreparedDocument(view_.memo);
    // A run stopped on request leaves everything as it was: the conversion memory too.
    auto memoryBefore = std::make_shared<prelvan::ConversionMemory>(conversionMemory_);
    prelvan::ConversionState& state = conversionMemory_.forRun(options.conversion);

    const auto dialects = prelvan::conversionDialects(options.conversion);
    const bool checkDialect = dialects && !dialectConfirmed;
    auto work = [options, &state, outcome, checkDialect, dialects](std::string_view utf8,
                                                                   prelvan::ActionProgress& progress) {
        prelvan::Cp1251Text text = prelvan::utf8ToCp1251(utf8, progress.cancelled());
        if (text.firstUnmappable) {
            outcome->unmappableLine = prelvan::lineNumberAt(utf8, *text.firstUnmappable);
            return;
        }
        if (checkDialect) {
            const auto detected = prelvan::detectDialectFromStart(text.bytes);
            if (detected && *detected != dialects->from) {
                outcome->otherDialect = detected;
                return;
            }
        }
        // The run paints its own progress on the bar.
        progress.setPhase(messageText(prelvan::kRunPhase), false);
        prelvan::ProcessingRun run(options, state, outcome->counters);
        prelvan::WorkLineList::Result result;
        try {
            result = run.run(text.bytes, &prelvan::adviseLargeBuffer, nullptr, progress.cancelled());
            outcome->warnings = run.warnings();
            progress.setDroppable();
            progress.setPhase(messageText(prelvan::kLoadingPhase));
            outcome->document.appendCp1251(
                result.text, [&](int percent) { progress.setPercent(percent); }, progress.cancelled());
        } catch (const prelvan::ProcessingFailed& failure) {
            outcome->failedLine = failure.lineNumber();
            outcome->failure = prelvan::badNumberReason(failure.number(), failure.readByLine());
            return;
        }
        // The texts before and after a conversion, for the check of its path.
        if (options.conversion != prelvan::ConversionKind::None) {
            outcome->source = std::make_shared<const std::string>(std::move(text.bytes));
            outcome->converted = std::make_shared<const std::string>(std::move(result.text));
        }
    };

    auto done = [this, options, outcome, dialects, countersBefore] {
        if (outcome->unmappableLine > 0) {
            if (dialogs_.reportAtLine(&view_.window,
                                      messageText(prelvan::unmappableRunRefused(outcome->unmappableLine)),
                                      false))
                view_.memo.goToLine(int(outcome->unmappableLine));
            return;
        }
        if (outcome->otherDialect) {
            const std::string caption = std::string(prelvan::dialectRussianTitle(dialects->from)) + " - " +
                                        std::string(prelvan::dialectRussianTitle(dialects->to));
            const QString question = messageText(prelvan::dialectMismatchQuestion(
                prelvan::dialectRussianTitle(*outcome->otherDialect), caption));
            if (dialogs_.askYesNo(&view_.window, question))
                longAction_.then([this] { run(true); });
            return;
        }
        emit runStarted();
        outcome->counters.paint(view_);
        // A failed run leaves the editor holding the text it had, shown at the bad line whatever
        // the answer: the next thing the user does is look for it.
        if (outcome->failedLine) {
            // The progress of a run that did not end is no progress: the bar starts again.
            view_.bar.setValue(0);
            view_.progressText.clear();
            const QString message =
                messageText(prelvan::failedAtLine(*outcome->failedLine, outcome->failure));
            dialogs_.reportAtLine(&view_.window, message, true);
            view_.memo.goToLine(int(*outcome->failedLine));
            return;
        }
        const bool converted = options.conversion != prelvan::ConversionKind::None;
        const CounterTexts countersAfter = CounterTexts::of(view_);
        const int step = undoSteps_.add([this, converted, countersBefore, countersAfter](bool undone) {
            (undone ? countersBefore : countersAfter).show(view_);
            if (converted) {
                setConvertedShown(!undone);
                emit conversionRunPassed(undone);
            }
        });
        if (converted)
            setConvertedShown(true);
        view_.memo.showDocument(std::move(outcome->document), true, step);

        // Digits lost to a cut, incremental blocks: the result stands, but the user must know.
        // Told before the path is checked, so that the check's own question comes after it.
        const prelvan::RunWarnings& warnings = outcome->warnings;
        if (!warnings.empty()) {
            std::string message = prelvan::runWarningText(warnings.listed().front());
            if (warnings.count() > 1)
                message += "\n(" + prelvan::runWarningCountText(warnings.count()) + ")";
            dialogs_.showMessage(&view_.window, messageText(message));
        }
        if (converted)
            emit conversionShown(std::move(outcome->source), options.conversion,
                                 std::move(outcome->converted));
    };

    // The counters go back to what they showed before a run stopped on request.
    auto cancelled = [this, memoryBefore, totalBefore = view_.totalLines.text(),
                      processedBefore = view_.processedLines.text()] {
        conversionMemory_ = *memoryBefore;
        view_.totalLines.setText(totalBefore);
        view_.processedLines.setText(processedBefore);
    };
    longAction_.start({.context = this,
                       .phase = messageText(prelvan::kRunPhase),
                       .work = work,
                       .done = done,
                       .paint = [this, outcome] { outcome->counters.paint(view_); },
                       .cancelled = cancelled});
}

} // namespace prelvan

#include "processing/ProcessingRun.h"

#include "conversion/ConversionError.h"
#include "conversion/MessageText.h"
#include "processing/CleanedLines.h"

#include <algorithm>

namespace prelvan {

namespace {

// The bar holds 0..100; a position above shows, and reads back, as 100.
int32_t barPosition(int32_t value)
{
    return std::clamp(value, 0, 100);
}

} // namespace

std::optional<std::string_view> processingRefusal(const ProcessingOptions& options, bool textHasLines)
{
    if (!options.NomerKadra && !options.Probel && !options.Pustostr &&
        options.conversion == ConversionKind::None)
        return kNothingChosenMessage;
    if (!textHasLines)
        return kEmptyEditorMessage;
    return std::nullopt;
}

ProcessingRun::ProcessingRun(const ProcessingOptions& options, ConversionState& state,
                             ProcessingDisplay& display)
    : ProcessingRun(options, state, display, conversionRoutine(options.conversion))
{
    planner_ = conversionPlanner(options.conversion);
}

ProcessingRun::ProcessingRun(const ProcessingOptions& options, ConversionState& state,
                             ProcessingDisplay& display, ConvertBlockRoutine convert)
    : options_(options), convert_(convert), state_(state), display_(display)
{
}

WorkLineList::Result ProcessingRun::run(std::string_view text, BufferHint hint, ResultSink* sink,
                                        const CancelCheck& cancelled)
{
    // Started first, so that its thread cleans the first lines while this one counts them all.
    std::optional<CleanedLines> cleaned;
    if (options_.Probel || options_.NomerKadra)
        cleaned.emplace(text, CleanedLines::Passes{options_.Probel, options_.NomerKadra}, true,
                        CleanedLines::ForConversion{convert_ != nullptr, planner_});
    WorkLineList WorkLines = sink ? WorkLineList(text, *sink, true) : WorkLineList(text, hint);
    const int64_t N = WorkLines.size();
    display_.setTotalLines(N);

    BlockCounter = 0;
    LineIndex = 0;
    state_.ArcI = 0.0;
    state_.ArcJ = 0.0;
    LineCount = N;
    ValueText.clear();
    removed_ = 0;
    warnings_ = RunWarnings();

    regimeA_ = N < 100;
    D_ = static_cast<double>(N / 100);
    T_ = D_;
    display_.setProgress(0);
    P_ = barPosition(0) + 1;
    S_ = N > 0 ? static_cast<int32_t>(100 / N) : 0;
    Q_ = S_;

    std::string line;
    // Room for the line to grow in: the conversions lengthen it for a moment to rewrite its words in
    // moves of a fixed size where that needs no new buffer (a longer line takes the moves of the length
    // at hand).
    line.reserve(256);
    // One for the run, its fields set for each block: made anew, it would be cleared whole every time.
    ConversionRun context{WorkLines, LineIndex, ValueText, state_, options_.conversion, &warnings_};
    CancelPoll cancelPoll(cancelled, 4096);
    while (LineIndex < LineCount) {
        cancelPoll.step();
        if (cleaned) {
            line.assign(cleaned->next());
            BlockCounter = cleaned->blockCounter();
        } else {
            line.assign(WorkLines.current());
        }
        display_.setProcessedLine(LineIndex + 1);
        try {
            if (convert_) {
                context.LineIndex = LineIndex;
                context.lineNumber = LineIndex + removed_ + 1;
                context.word = ValueRead{};
                if (cleaned) {
                    context.letters = cleaned->letters();
                    context.plan = cleaned->plan();
                }
                convert_(line, context);
            }
        } catch (const ConversionError& error) {
            const int64_t lineNumber = LineIndex + removed_ + 1;
            std::string number = numberForMessage(error.valueText());
            if (!error.inNextBlock())
                throw ProcessingFailed(lineNumber, std::move(number), 0);
            // The lines after the current one are untouched: the block read stands as many lines on.
            throw ProcessingFailed(lineNumber + error.linesAhead(), std::move(number), lineNumber);
        }
        updateProgress();
        WorkLines.storeCurrent(line);
        if (line.empty() && options_.Pustostr)
            DeleteEmptyLine(WorkLines);
        ++LineIndex;
        WorkLines.advance(cleaned ? cleaned->nextBreak() : std::string_view::npos);
    }

    display_.setTotalLines(WorkLines.size());
    WorkLineList::Result result = WorkLines.take(true);
    display_.setProgress(100);
    ValueText.clear();
    return result;
}

void ProcessingRun::DeleteEmptyLine(WorkLineList& WorkLines)
{
    WorkLines.removeCurrent();
    --LineCount;
    --LineIndex;
    ++removed_;
}

void ProcessingRun::updateProgress()
{
    if (regimeA_) {
        display_.setProgress(barPosition(Q_));
        Q_ += S_;
    } else if (LineIndex >= T_) {
        display_.setProgress(barPosition(P_));
        ++P_;
        T_ += D_;
    }
}

} // namespace prelvan

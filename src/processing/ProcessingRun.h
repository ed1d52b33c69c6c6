#pragma once

#include "common/Cancel.h"
#include "common/ProgramTexts.h"
#include "common/WorkLineList.h"
#include "conversion/Conversion.h"
#include "conversion/ConversionState.h"
#include "conversion/RunWarnings.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace prelvan {

// What a run does: the three check boxes of the main window and the chosen conversion.
struct ProcessingOptions {
    bool NomerKadra = true; // renumber the N words
    bool Probel = true;     // remove blanks
    bool Pustostr = true;   // remove empty lines
    ConversionKind conversion = ConversionKind::None;
};

// The refusal (kNothingChosenMessage, kEmptyEditorMessage: texts both front ends show as they
// stand) for a run with these options over a text with or without lines, if any. Only an empty
// text has no lines.
std::optional<std::string_view> processingRefusal(const ProcessingOptions& options, bool textHasLines);

// The counters a run keeps visible. Values are exactly those to show; how often they are
// painted is the display's business.
class ProcessingDisplay {
public:
    virtual ~ProcessingDisplay() = default;
    virtual void setTotalLines(int64_t count) = 0;     // the window's total lines
    virtual void setProcessedLine(int64_t number) = 0; // the window's processed line
    virtual void setProgress(int32_t barPosition) = 0; // 0..100, also the progress text
};

// A run that ended at a number it could not read. The text it had stays untouched. Each front end
// words it from number() and readByLine(); what() is only for logs.
class ProcessingFailed : public std::runtime_error {
public:
    ProcessingFailed(int64_t lineNumber, std::string number, int64_t readByLine)
        : std::runtime_error("processing stopped at a value that is not a number"), lineNumber_(lineNumber),
          number_(std::move(number)), readByLine_(readByLine)
    {
    }
    // 1-based number of the failing line in the text the run was given.
    int64_t lineNumber() const { return lineNumber_; }
    // The number as a message shows it.
    const std::string& number() const { return number_; }
    // The line of the compensation block that read the number in the line after it; 0 when the
    // failing line's own block read it.
    int64_t readByLine() const { return readByLine_; }

private:
    int64_t lineNumber_;
    std::string number_;
    int64_t readByLine_;
};

// One processing run over the lines of a program text: per line the blank removal and the
// renumbering as chosen, then the chosen conversion, then removal of a line left empty. The
// result starts with an empty line unless it is empty or already starts with one.
// The caller has checked processingRefusal() and owns what happens around the run (the editor,
// the reset of the conversion choice).
class ProcessingRun {
public:
    ProcessingRun(const ProcessingOptions& options, ConversionState& state, ProcessingDisplay& display);
    // The same with the conversion routine given instead of looked up (tests use this seam).
    ProcessingRun(const ProcessingOptions& options, ConversionState& state, ProcessingDisplay& display,
                  ConvertBlockRoutine convert);

    // Runs over a program text (code page 1251; lines end at CR LF, lone CR or lone LF) and gives
    // the result text, every line followed by CR LF. Throws ProcessingFailed; the conversion state
    // then keeps what the blocks before the failure left. A number that a compensation block reads
    // in the block after it fails at the line that holds it. hint, if given, prepares the result
    // buffer. With a sink the result text goes there in pieces as the run goes on (the Result
    // then holds only the count); a run that fails has sent part of it. A run asked to stop
    // (`cancelled`, asked every few thousand lines) throws Cancelled; like a failed run, it leaves
    // the conversion state as the blocks before it left it.
    WorkLineList::Result run(std::string_view text, BufferHint hint = nullptr, ResultSink* sink = nullptr,
                             const CancelCheck& cancelled = {});

    // What the last run's conversion has to say about a result that it still gives (lines
    // numbered as in the text the run was given).
    const RunWarnings& warnings() const { return warnings_; }

    // 64-bit: a text that fits in memory may hold more than 2^31 lines.
    int64_t LineIndex = 0;    // logical index of the line being handled
    int64_t LineCount = 0;    // lines the loop covers; lowered by every removal
    int64_t BlockCounter = 0; // last block number given out
    std::string ValueText;    // the conversions' working number text

private:
    void DeleteEmptyLine(WorkLineList& WorkLines);
    void updateProgress();

    ProcessingOptions options_;
    ConvertBlockRoutine convert_;
    PlanBlockRoutine planner_ = nullptr; // the conversion's own: a routine given by a test has none
    ConversionState& state_;
    ProcessingDisplay& display_;

    // Progress display: regime A below 100 lines (steps of S), regime B from 100 on (every D-th line).
    bool regimeA_ = true;
    double D_ = 0, T_ = 0;
    int32_t P_ = 0, S_ = 0, Q_ = 0;
    int64_t removed_ = 0; // lines removed so far, to name a failing line as the caller knows it
    RunWarnings warnings_;
};

} // namespace prelvan

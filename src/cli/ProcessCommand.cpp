/*
 * Runs one processing pass over an NC program and writes the result, with an optional check that
 * the toolpath survived. runProcess settles the options before it touches a file, then picks one
 * of two ways out: a result streamed to its file while it is made, or one held whole and written
 * at the end. The check needs the second way, because it compares the complete result with the
 * input. Warnings and the check's report go to standard error, apart from the result.
 */
#include "cli/Cli.h"
#include "cli/CliIo.h"
#include "cli/CliTexts.h"
#include "cli/CommandLine.h"
#include "cli/PathCommands.h"
#include "files/LargeBuffer.h"
#include "processing/ProcessingRun.h"

#include <ostream>

namespace prelvan::cli {

namespace {

constexpr Operand kInput{"INPUT",
                         "program file (code page 1251 bytes); standard input when absent or \"-\".\n"
                         "Lines end at CR LF, a lone CR or a lone LF."};
constexpr const Operand kOperands[] = {kInput};

constexpr Value kOutput{"o", "FILE",
                        "write the result to FILE; standard output when absent. Every line ends\n"
                        "with CR LF. See \"Files\" below."};
constexpr Value kConversion{"conversion", "NAME",
                            "none (default), pc-mayak, pc-vm, vm-mayak, mayak-vm. A warning\n"
                            "says so when INPUT reads as another dialect than the conversion's\n"
                            "source (\"the program reads as MAYAK, the conversion expects PC\")."};
constexpr Flag kKeepSpaces{"keep-spaces", "do not remove blanks           (\"Пробелы\" unchecked)"};
constexpr Flag kKeepNumbers{"keep-numbers", "do not renumber block numbers  (\"Номера кадров\" unchecked)"};
constexpr Flag kKeepEmpty{"keep-empty", "do not remove empty lines      (\"Пустые строки\" unchecked)"};
constexpr Flag kCheck{"check", "after the run, check that the result keeps the input's toolpath and\n"
                               "report as \"check\" does, on standard error; the result is written all\n"
                               "the same, and the exit status is the check's (see below)."};
constexpr Value kTolerance{"tolerance", "T", "with --check: as for \"check\" below."};

constexpr const Option* kOptions[] = {&kOutput,    &kConversion, &kKeepSpaces, &kKeepNumbers,
                                      &kKeepEmpty, &kCheck,      &kTolerance};

// A batch run shows nothing while it goes.
struct SilentDisplay : ProcessingDisplay {
    void setTotalLines(int64_t) override {}
    void setProcessedLine(int64_t) override {}
    void setProgress(int32_t) override {}
};

// A result written to its file while it is made, and the input mapped: what the run has passed
// leaves the process's memory, which then holds a few megabytes of the input whatever its size.
class StreamedRun final : public ResultSink {
public:
    // Only references are kept, so the file write and the mapped input must both outlive this
    // object; runProcess declares them before it.
    StreamedRun(StreamedFileWrite& output, MappedText& input) : output_(output), input_(input) {}
    void take(std::string& piece) override { output_.take(piece); }
    // The offsets count from the start of the input. Once a range is let go the run is done with
    // it, which is what keeps memory small on large programs.
    void letGo(std::size_t begin, std::size_t end) override { input_.letGo(begin, end); }

private:
    StreamedFileWrite& output_;
    MappedText& input_;
};

} // namespace

const Command kProcessCommand{
    "process",
    runProcess,
    "[--conversion NAME [--check [--tolerance T]]] [--keep-spaces] [--keep-numbers]\n"
    "[--keep-empty] [-o FILE] [INPUT]",
    "One processing run over an NC program, as the \"Обработка\" button makes it in a\n"
    "freshly started program: per line the blanks are removed, the N block numbers are\n"
    "renumbered from 1, the chosen conversion is applied, and empty lines are removed.\n"
    "The result starts with an empty line.",
    kOperands,
    kOptions,
};

int runProcess(const std::vector<std::string>& args, Streams io)
{
    CommandLine line(kProcessCommand);
    if (const auto ended = line.parse(args, io))
        return *ended;

    ProcessingOptions options;
    // The flags say what to keep and the fields what to do, so each is negated: without flags all
    // three steps are on, and --keep-empty turns off just Pustostr.
    options.Probel = !line.isSet(kKeepSpaces);
    options.NomerKadra = !line.isSet(kKeepNumbers);
    options.Pustostr = !line.isSet(kKeepEmpty);
    // Without --conversion the default of ProcessingOptions stands; an unknown name ends the
    // command here, before the output file is begun.
    if (line.isSet(kConversion)) {
        const std::string name = line.value(kConversion);
        const auto kind = conversionKindFromName(name);
        if (!kind)
            return line.usageError(io, "unknown conversion '" + name + "'");
        options.conversion = *kind;
    }
    const std::vector<std::string> inputs = line.positionals();
    if (inputs.size() > 1)
        return line.usageError(io, "more than one input file");
    const std::string outputPath = line.value(kOutput);

    const bool check = line.isSet(kCheck);
    // Empty when the conversion has no source and target dialect. The test below makes --check
    // imply a pair, which is why the later use of dialects->from and dialects->to needs no test of
    // its own.
    const auto dialects = conversionDialects(options.conversion);
    if (check && !dialects)
        return line.usageError(io, "--check needs a conversion");
    std::optional<double> tolerance;
    // A tolerance without --check would have no effect, so it is refused rather than ignored. Left
    // out, it stays empty and the check falls back on the target's resolution.
    if (line.isSet(kTolerance)) {
        if (!check)
            return line.usageError(io, "--tolerance needs --check");
        tolerance = readTolerance(line.value(kTolerance));
        if (!tolerance)
            return line.usageError(io, toleranceError(line.value(kTolerance)));
    }

    // A result that is only written goes to its file as it is made; the check needs it whole. The
    // file is begun before the input is read, so that what a stop removes is there from the start.
    StreamedFileWrite streamed;
    // The check is tested first, so with --check no streamed file is begun. When this is false,
    // the result is collected in memory and goes out through writeOutput.
    const bool streaming = !check && startStreamedOutput(outputPath, streamed, io);
    MappedText inputText;
    if (!openInput(inputs.empty() ? std::string() : inputs.front(), inputText, io))
        return kExitUsage;
    const std::string_view input = inputText.bytes();
    // Asked before the run, and told whether there is any input, so a refused run ends without
    // processing a line.
    if (const auto refusal = processingRefusal(options, !input.empty())) {
        io.err << *refusal << "\n";
        return kExitRefused;
    }

    // A mismatch is only a warning: the user's choice of conversion stands and the run goes on.
    if (dialects)
        if (const auto mismatch = dialectMismatch(input, dialects->from))
            io.err << "warning: " << *mismatch << "\n";

    ConversionState state; // a freshly started program
    SilentDisplay display;
    ProcessingRun run(options, state, display);
    // Built in either case but handed to the run only when streaming; otherwise the run gets a
    // null sink.
    StreamedRun streamedRun(streamed, inputText);
    WorkLineList::Result result;
    try {
        result = run.run(input, &adviseLargeBuffer, streaming ? &streamedRun : nullptr);
    } catch (const ProcessingFailed& failure) {
        // The input is looked at again before the number is blamed: if the file changed during the
        // run, the bad line may never have been in the finished program.
        if (!inputUnchanged(inputText, io)) // what failed may be the other program's half-written text
            return kExitUsage;
        io.err << "prelvan-cli: line " << failure.lineNumber() << ": "
               << badNumberText(failure.number(), failure.readByLine()) << "\n";
        return kExitRefused;
    }
    // This comes before the output is finished or written, so a result made from a changing input
    // is never completed as if it were good.
    if (!inputUnchanged(inputText, io))
        return kExitUsage;
    // The result stands; what it says is for the user to check.
    for (const RunWarning& warning : run.warnings().listed())
        io.err << runWarningText(warning) << "\n";
    // The list may hold fewer warnings than were counted, and then the total is printed after
    // those listed. The cast brings the unsigned size to the signed type of the count.
    if (run.warnings().count() > static_cast<int64_t>(run.warnings().listed().size()))
        io.err << runWarningCountText(run.warnings().count()) << "\n";
    // The input view and the whole result are both still held here. Without --check the report
    // stays empty and the status is kExitOk.
    std::string report;
    const int checked =
        check ? reportPathCheck(input, dialects->from, result.text, dialects->to, tolerance, report)
              : kExitOk;
    io.err << report;
    // The report is printed before the write, so it is seen even when the write fails. A failed
    // write gives kExitRefused in place of the check's verdict; otherwise a divergence still
    // leaves the result written.
    if (!(streaming ? finishStreamedOutput(streamed, io) : writeOutput(outputPath, result.text, io)))
        return kExitRefused;
    return checked;
}

} // namespace prelvan::cli

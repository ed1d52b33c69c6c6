#include "cli/Cli.h"
#include "cli/CliIo.h"
#include "processing/ProcessingRun.h"

#include <ostream>

namespace prelvan::cli {

namespace {

// A batch run shows nothing while it goes.
struct SilentDisplay : ProcessingDisplay {
    void setTotalLines(int32_t) override {}
    void setProcessedLine(int32_t) override {}
    void setProgress(int32_t) override {}
};

int usageError(Streams io, const std::string& message)
{
    return cli::usageError(io, "process", message);
}

} // namespace

int runProcess(const std::vector<std::string>& args, Streams io)
{
    ProcessingOptions options;
    std::string outputPath;
    std::string inputPath;
    bool haveInput = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            io.out << usageText();
            return kExitOk;
        }
        if (arg == "--conversion" || arg == "-o") {
            if (i + 1 == args.size())
                return usageError(io, "option " + arg + " needs a value");
            const std::string& value = args[++i];
            if (arg == "-o") {
                outputPath = value;
                continue;
            }
            const auto kind = conversionKindFromName(value);
            if (!kind)
                return usageError(io, "unknown conversion '" + value + "'");
            options.conversion = *kind;
        } else if (arg == "--keep-spaces") {
            options.Probel = false;
        } else if (arg == "--keep-numbers") {
            options.NomerKadra = false;
        } else if (arg == "--keep-empty") {
            options.Pustostr = false;
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            return usageError(io, "unknown option '" + arg + "'");
        } else if (haveInput) {
            return usageError(io, "more than one input file");
        } else {
            inputPath = arg;
            haveInput = true;
        }
    }

    const auto input = readInput(inputPath, io);
    if (!input)
        return kExitUsage;
    if (const auto refusal = processingRefusal(options, !input->empty())) {
        io.err << *refusal << "\n";
        return kExitRefused;
    }

    ConversionState state; // a freshly started program
    SilentDisplay display;
    ProcessingRun run(options, state, display);
    WorkLineList::Result result;
    try {
        result = run.run(*input);
    } catch (const ProcessingFailed& failure) {
        io.err << "prelvan-cli: line " << failure.lineNumber() << ": " << failure.what() << "\n";
        return kExitRefused;
    }
    // The result stands; what it says is for the user to check.
    for (const std::string& warning : run.warnings().listed())
        io.err << warning << "\n";
    if (run.warnings().count() > static_cast<int64_t>(run.warnings().listed().size()))
        io.err << run.warnings().countText() << "\n";
    return writeOutput(outputPath, result.text, io) ? kExitOk : kExitRefused;
}

} // namespace prelvan::cli

#include "cli/CliIo.h"
#include "cli/CliTexts.h"
#include "cli/CommandLine.h"
#include "cli/PathCommands.h"
#include "files/LargeBuffer.h"
#include "toolpath/SvgPlot.h"
#include "toolpath/Toolpath.h"

#include <ostream>

namespace prelvan::cli {

namespace {

// Findings beyond these are only counted: a generated program can hold hundreds of thousands.
constexpr std::size_t kFindingsShown = 20;

} // namespace

int plotProgram(const PlotOptions& options, Streams io)
{
    const auto input = readInput(options.input, io);
    if (!input)
        return kExitUsage;
    std::string said;
    const auto dialect = chooseDialect(options.dialect, *input, "the program", said);
    if (!dialect)
        return usageError(io, "plot", cannotTell("the program", "--dialect"));
    io.err << said;
    const Toolpath path = readToolpath(*input, *dialect, &adviseLargeBuffer);
    for (std::size_t k = 0; k < path.findings.size() && k < kFindingsShown; ++k)
        io.err << "line " << path.findings[k].line << ": " << findingText(path.findings[k]) << "\n";
    if (path.findings.size() > kFindingsShown)
        io.err << path.findings.size() - kFindingsShown << " more findings\n";
    return writeOutput(options.output, plotSvg(path), io) ? kExitOk : kExitRefused;
}

int runPlot(const std::vector<std::string>& args, Streams io)
{
    CommandLine line("plot");
    line.addValue("dialect");
    line.addValue("o");
    if (const auto ended = line.parse(args, io))
        return *ended;

    PlotOptions options;
    if (line.isSet("dialect")) {
        const std::string name = line.value("dialect");
        const auto dialect = readDialectOption(name);
        if (!dialect)
            return line.usageError(io, "unknown dialect '" + name + "' (pc, vm, mayak or auto)");
        options.dialect = *dialect;
    }
    const std::vector<std::string> inputs = line.positionals();
    if (inputs.size() > 1)
        return line.usageError(io, "more than one input file");

    options.input = inputs.empty() ? std::string() : inputs.front();
    options.output = line.value("o");
    return plotProgram(options, io);
}

} // namespace prelvan::cli

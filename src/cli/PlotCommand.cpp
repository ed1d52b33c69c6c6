#include "cli/CliIo.h"
#include "cli/PathCommands.h"
#include "toolpath/SvgPlot.h"
#include "toolpath/Toolpath.h"

#include <ostream>

namespace prelvan::cli {

namespace {

// Findings beyond these are only counted: a generated program can hold hundreds of thousands.
constexpr std::size_t kFindingsShown = 20;

int usageError(Streams io, const std::string& message)
{
    return cli::usageError(io, "plot", message);
}

} // namespace

int plotProgram(const PlotOptions& options, Streams io)
{
    const auto input = readInput(options.input, io);
    if (!input)
        return kExitUsage;
    const Toolpath path = readToolpath(*input, options.dialect);
    for (std::size_t k = 0; k < path.findings.size() && k < kFindingsShown; ++k)
        io.err << "line " << path.findings[k].line << ": " << path.findings[k].text << "\n";
    if (path.findings.size() > kFindingsShown)
        io.err << path.findings.size() - kFindingsShown << " more findings\n";
    return writeOutput(options.output, plotSvg(path), io) ? kExitOk : kExitRefused;
}

int runPlot(const std::vector<std::string>& args, Streams io)
{
    PlotOptions options;
    bool haveDialect = false;
    bool haveInput = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            io.out << usageText();
            return kExitOk;
        }
        if (arg == "--dialect" || arg == "-o") {
            if (i + 1 == args.size())
                return usageError(io, "option " + arg + " needs a value");
            const std::string& value = args[++i];
            if (arg == "-o") {
                options.output = value;
                continue;
            }
            const auto dialect = dialectFromName(value);
            if (!dialect)
                return usageError(io, "unknown dialect '" + value + "' (pc, vm or mayak)");
            options.dialect = *dialect;
            haveDialect = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usageError(io, "unknown option '" + arg + "'");
        } else if (haveInput) {
            return usageError(io, "more than one input file");
        } else {
            options.input = arg;
            haveInput = true;
        }
    }
    if (!haveDialect)
        return usageError(io, "--dialect pc|vm|mayak is required");
    return plotProgram(options, io);
}

} // namespace prelvan::cli

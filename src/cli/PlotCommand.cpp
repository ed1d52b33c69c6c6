/*
 * Draws an NC program's path as SVG and lists what is odd in the program on standard error.
 * runPlot turns the command line into PlotOptions; plotProgram then reads the input, settles the
 * dialect, builds the path, and writes the picture. The picture alone goes to the output, so it
 * can be piped while the messages stay apart.
 */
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

constexpr Value kDialect{"dialect", "D",
                         "pc, vm (thousandths), mayak (absolute arc centres), or auto (default):\n"
                         "the dialect whose reading puts the most arc ends on their circles, VM\n"
                         "told by its whole thousandths (arcs on their circles to a thousandth,\n"
                         "or values mostly in the thousands and no \".\" anywhere), MAYAK also by\n"
                         "numbers written \"10.\" where arcs fit both readings of their centres;\n"
                         "the choice is said on standard error, and a text that cannot tell (no\n"
                         "arcs that tell, no decimals) needs the option."};
constexpr Value kOutput{"o", "FILE.svg", "write the picture to FILE.svg; standard output when absent."};
constexpr const Option* kOptions[] = {&kDialect, &kOutput};

// Findings beyond these are only counted: a generated program can hold hundreds of thousands.
constexpr std::size_t kFindingsShown = 20;

} // namespace

int plotProgram(const PlotOptions& options, Streams io)
{
    // Input that cannot be read ends the command with the usage status, before a dialect is looked
    // for or the output is touched.
    const auto input = readInput(options.input, io);
    if (!input)
        return kExitUsage;
    std::string said;
    // A dialect given is taken as it is; otherwise the text decides, and `said` receives the
    // sentence about the choice, printed only once there is a dialect to go on with.
    const auto dialect = chooseDialect(options.dialect, *input, "the program", said);
    if (!dialect)
        return usageError(io, "plot", cannotTell("the program", "--dialect"));
    io.err << said;
    const Toolpath path = readToolpath(*input, *dialect, &adviseLargeBuffer);
    // With 25 findings, 20 are printed with their line numbers and then "5 more findings"; with
    // exactly 20 the closing count is left out.
    for (std::size_t k = 0; k < path.findings.size() && k < kFindingsShown; ++k)
        io.err << "line " << path.findings[k].line << ": " << findingText(path.findings[k]) << "\n";
    if (path.findings.size() > kFindingsShown)
        io.err << path.findings.size() - kFindingsShown << " more findings\n";
    // Findings do not change the exit status: the picture is still drawn and written, and only a
    // failed write is refused.
    return writeOutput(options.output, plotSvg(path), io) ? kExitOk : kExitRefused;
}

const Command kPlotCommand{
    "plot",
    runPlot,
    "[--dialect pc|vm|mayak|auto] [-o FILE.svg] [INPUT]",
    "Draws the toolpath of an NC program as an SVG picture seen from above: rapids\n"
    "dashed, feed moves solid, arcs as arcs, fitted to the path, with a scale bar in\n"
    "the program's unit. The program is read as the machine reads it: words outside\n"
    "comments, G90/G91, arcs by I and J or by R, Z in every move. What is wrong in the\n"
    "program by itself (an arc whose end is not on its circle, a radius shorter than half\n"
    "its chord, G91, a number that cannot be read, a move that cannot be drawn for its\n"
    "values beyond the range of numbers, in VM and MAYAK a compensation block whose I and\n"
    "J do not lead where the next move goes) is listed on standard error, with its line.",
    {},
    kOptions,
};

int runPlot(const std::vector<std::string>& args, Streams io)
{
    CommandLine line(kPlotCommand);
    // A value here means the command line has already settled the outcome, and it is returned as
    // the exit status before any option is read.
    if (const auto ended = line.parse(args, io))
        return *ended;

    PlotOptions options;
    // Two optionals are nested: the outer one is empty for an unknown name, the inner one for
    // "auto". Storing the inner one makes "auto" the same as leaving the option out.
    if (line.isSet(kDialect)) {
        const std::string name = line.value(kDialect);
        const auto dialect = readDialectOption(name);
        if (!dialect)
            return line.usageError(io, "unknown dialect '" + name + "' (pc, vm, mayak or auto)");
        options.dialect = *dialect;
    }
    const std::vector<std::string> inputs = line.positionals();
    if (inputs.size() > 1)
        return line.usageError(io, "more than one input file");

    // No input name becomes "", which plotProgram takes as standard input, just as it takes "-".
    options.input = inputs.empty() ? std::string() : inputs.front();
    options.output = line.value(kOutput);
    return plotProgram(options, io);
}

} // namespace prelvan::cli

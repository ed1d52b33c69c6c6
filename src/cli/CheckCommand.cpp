/*
 * Checks that a converted program moves the tool along the same path as its source, and tells the
 * outcome by report and exit code. Control goes from runCheck, which reads the arguments, to
 * checkPrograms, which reads the two programs and settles their dialects, and on to
 * reportPathCheck, which compares them. The report grows in one string along the way and is
 * written once at the end, so a run that stops on a usage error prints none of it.
 */
#include "cli/CliIo.h"
#include "cli/CliTexts.h"
#include "cli/CommandLine.h"
#include "cli/PathCommands.h"
#include "toolpath/PathCheck.h"
#include "toolpath/Toolpath.h"

#include <charconv>
#include <cmath>

namespace prelvan::cli {

namespace {

constexpr Value kFrom{"from", "D",
                      "pc, vm, mayak or auto (default), as plot's --dialect; a detected\n"
                      "dialect is said in the report (\"the source reads as PC\")."};
constexpr Value kTo{"to", "D", {}, HelpRow::SharedAbove};
constexpr Value kTolerance{"tolerance", "T",
                           "largest difference per axis, in the unit (twice that for arc\n"
                           "centres); default 0.001 to vm, 0.0005 to pc or mayak."};
constexpr const Option* kOptions[] = {&kFrom, &kTo, &kTolerance};

// Approach notes and warnings beyond these are only counted.
constexpr std::size_t kLinesShown = 20;

} // namespace

// Takes the whole text or nothing: "0.01" and "1e-3" are read, while "0.01mm", "+1", " 1", "-1"
// and an empty text are refused. from_chars ignores the locale, so the decimal sign is always a
// point. It also accepts "inf" and "nan", which is why isfinite is asked.
std::optional<double> readTolerance(const std::string& text)
{
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

std::string toleranceError(const std::string& text)
{
    return "tolerance '" + text + "' is not a number of at least 0";
}

// The text is appended to `report`, so whatever the caller has put there, such as a note on a
// detected dialect, stays above it.
int reportPathCheck(std::string_view source, Dialect from, std::string_view converted, Dialect to,
                    std::optional<double> tolerance, std::string& report)
{
    // The test is whether a tolerance was given, not its value: a given 0 is used as 0. Without
    // one, the default follows the dialect of the converted program, not that of the source.
    const PathCheckResult result = checkPath(readToolpath(source, from), readToolpath(converted, to), to,
                                             tolerance ? toleranceOf(*tolerance) : defaultTolerance(to));
    report += checkReportText(result, kLinesShown);
    switch (checkVerdict(result)) {
    case CheckVerdict::Same:
        return kExitOk;
    case CheckVerdict::Differs:
        return kExitRefused;
    case CheckVerdict::NotVerified:
        return kExitNotVerified;
    }
    // Reached only by a verdict outside the three cases above, which then counts as a failed
    // check.
    return kExitRefused;
}

int checkPrograms(const CheckOptions& options, Streams io)
{
    // readInput has already told the reason on io.err, so only the exit code is left to return.
    // The converted program is not read when the source fails.
    const auto source = readInput(options.source, io);
    if (!source)
        return kExitUsage;
    const auto converted = readInput(options.converted, io);
    if (!converted)
        return kExitUsage;
    std::string report;
    // An empty result means that the dialect could not be settled; the message then names the
    // option that would settle it.
    const auto from = chooseDialect(options.from, *source, "the source", report);
    if (!from)
        return usageError(io, "check", cannotTell("the source", "--from"));
    const auto to = chooseDialect(options.to, *converted, "the converted program", report);
    if (!to)
        return usageError(io, "check", cannotTell("the converted program", "--to"));
    // The status waits until the report is out: for equal paths it is 0, but the command returns 1
    // if the write fails.
    const int status = reportPathCheck(*source, *from, *converted, *to, options.tolerance, report);
    // A report that cannot be written fails the check as any other output fails its command.
    if (!writeOutput("", report, io))
        return kExitRefused;
    return status;
}

// The entry that the command table points to; runCheck builds its CommandLine from the same
// object, so parsing and usage errors follow what is described here.
const Command kCheckCommand{
    "check",
    runCheck,
    "[--from DIALECT] [--to DIALECT] [--tolerance T] SOURCE CONVERTED",
    "Compares the path that the tool follows in SOURCE (dialect --from) and in its\n"
    "conversion CONVERTED (dialect --to), piece by piece, each read as plot reads it.\n"
    "Moves that go nowhere are left out, and straight moves of one kind along one line\n"
    "are one piece. In VM and MAYAK the I and J of a compensation block (G41, G42) give\n"
    "the direction in which the next move leaves; a converted block whose I or J is 0\n"
    "or has the other sign where that move has a component (at least 0.1 % of its\n"
    "length) is a divergence too, unless the source's block is wrong in the same\n"
    "place (then it is one of the source's findings). Prints \"same path\" and the\n"
    "number of pieces, or the first place where they differ with what each program\n"
    "says there (\"path differs at converted line 4: the compensation block gives I0\n"
    "J0, the next move (line 6) leaves towards +X\"), or, when the paths agree but the\n"
    "source has findings, \"path not verified: the source has N findings, the first at\n"
    "line L\". Warnings: what plot finds in SOURCE.",
    {},
    kOptions,
};

int runCheck(const std::vector<std::string>& args, Streams io)
{
    CommandLine line(kCheckCommand);
    // A value from parse is an exit code and ends the command here; an empty one means that the
    // arguments were read and the command goes on.
    if (const auto ended = line.parse(args, io))
        return *ended;

    CheckOptions options;
    // Each option is paired with the field it fills, so both go through the same checks. Spelling
    // out std::pair for the first fixes the element type, to which the braces of the second
    // convert. An option that is not given leaves its field as CheckOptions set it.
    for (const auto& [side, dialectOf] : {std::pair{&kFrom, &options.from}, {&kTo, &options.to}}) {
        if (!line.isSet(*side))
            continue;
        const std::string name = line.value(*side);
        const auto dialect = readDialectOption(name);
        if (!dialect)
            return line.usageError(io, "unknown dialect '" + name + "' (pc, vm, mayak or auto)");
        *dialectOf = *dialect;
    }
    if (line.isSet(kTolerance)) {
        // An unreadable number leaves the optional empty and is refused at once. An empty
        // tolerance further on can therefore only mean that none was given.
        options.tolerance = readTolerance(line.value(kTolerance));
        if (!options.tolerance)
            return line.usageError(io, toleranceError(line.value(kTolerance)));
    }
    const std::vector<std::string> files = line.positionals();
    if (files.size() != 2)
        return line.usageError(io, "two files are needed: SOURCE CONVERTED");
    // Standard input can be read through only once; a second read would find it at its end.
    if (files[0] == "-" && files[1] == "-")
        return line.usageError(io, "only one of the files can be standard input");
    options.source = files[0];
    options.converted = files[1];
    return checkPrograms(options, io);
}

} // namespace prelvan::cli

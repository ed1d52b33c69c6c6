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

// Approach notes and warnings beyond these are only counted.
constexpr std::size_t kLinesShown = 20;

} // namespace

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

int reportPathCheck(std::string_view source, Dialect from, std::string_view converted, Dialect to,
                    std::optional<double> tolerance, std::string& report)
{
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
    return kExitRefused;
}

int checkPrograms(const CheckOptions& options, Streams io)
{
    const auto source = readInput(options.source, io);
    if (!source)
        return kExitUsage;
    const auto converted = readInput(options.converted, io);
    if (!converted)
        return kExitUsage;
    std::string report;
    const auto from = chooseDialect(options.from, *source, "the source", report);
    if (!from)
        return usageError(io, "check", cannotTell("the source", "--from"));
    const auto to = chooseDialect(options.to, *converted, "the converted program", report);
    if (!to)
        return usageError(io, "check", cannotTell("the converted program", "--to"));
    const int status = reportPathCheck(*source, *from, *converted, *to, options.tolerance, report);
    // A report that cannot be written fails the check as any other output fails its command.
    if (!writeOutput("", report, io))
        return kExitRefused;
    return status;
}

int runCheck(const std::vector<std::string>& args, Streams io)
{
    CommandLine line("check");
    line.addValue("from");
    line.addValue("to");
    line.addValue("tolerance");
    if (const auto ended = line.parse(args, io))
        return *ended;

    CheckOptions options;
    for (const char* side : {"from", "to"}) {
        if (!line.isSet(side))
            continue;
        const std::string name = line.value(side);
        const auto dialect = readDialectOption(name);
        if (!dialect)
            return line.usageError(io, "unknown dialect '" + name + "' (pc, vm, mayak or auto)");
        (side == std::string_view("from") ? options.from : options.to) = *dialect;
    }
    if (line.isSet("tolerance")) {
        options.tolerance = readTolerance(line.value("tolerance"));
        if (!options.tolerance)
            return line.usageError(io, toleranceError(line.value("tolerance")));
    }
    const std::vector<std::string> files = line.positionals();
    if (files.size() != 2)
        return line.usageError(io, "two files are needed: SOURCE CONVERTED");
    if (files[0] == "-" && files[1] == "-")
        return line.usageError(io, "only one of the files can be standard input");
    options.source = files[0];
    options.converted = files[1];
    return checkPrograms(options, io);
}

} // namespace prelvan::cli

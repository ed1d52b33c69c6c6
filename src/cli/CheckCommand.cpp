#include "cli/CliIo.h"
#include "cli/PathCommands.h"
#include "toolpath/PathCheck.h"
#include "toolpath/Toolpath.h"

#include <charconv>
#include <cmath>
#include <ostream>

namespace prelvan::cli {

namespace {

// Approach notes and warnings beyond these are only counted.
constexpr std::size_t kLinesShown = 20;

int usageError(Streams io, const std::string& message)
{
    return cli::usageError(io, "check", message);
}

std::optional<double> readTolerance(const std::string& text)
{
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

} // namespace

bool reportPathCheck(std::string_view source, Dialect from, std::string_view converted, Dialect to,
                     std::optional<double> tolerance, std::ostream& report)
{
    const PathCheckResult result = checkPath(readToolpath(source, from), readToolpath(converted, to), to,
                                             tolerance ? toleranceOf(*tolerance) : defaultTolerance(to));
    report << describeCheck(result, kLinesShown);
    return result.samePath();
}

int checkPrograms(const CheckOptions& options, Streams io)
{
    const auto source = readInput(options.source, io);
    if (!source)
        return kExitUsage;
    const auto converted = readInput(options.converted, io);
    if (!converted)
        return kExitUsage;
    const bool same =
        reportPathCheck(*source, options.from, *converted, options.to, options.tolerance, io.out);
    return same ? kExitOk : kExitRefused;
}

int runCheck(const std::vector<std::string>& args, Streams io)
{
    CheckOptions options;
    bool haveFrom = false, haveTo = false;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            io.out << usageText();
            return kExitOk;
        }
        if (arg == "--from" || arg == "--to" || arg == "--tolerance") {
            if (i + 1 == args.size())
                return usageError(io, "option " + arg + " needs a value");
            const std::string& value = args[++i];
            if (arg == "--tolerance") {
                options.tolerance = readTolerance(value);
                if (!options.tolerance)
                    return usageError(io, "tolerance '" + value + "' is not a number of at least 0");
                continue;
            }
            const auto dialect = dialectFromName(value);
            if (!dialect)
                return usageError(io, "unknown dialect '" + value + "' (pc, vm or mayak)");
            (arg == "--from" ? options.from : options.to) = *dialect;
            (arg == "--from" ? haveFrom : haveTo) = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usageError(io, "unknown option '" + arg + "'");
        } else {
            files.push_back(arg);
        }
    }
    if (!haveFrom || !haveTo)
        return usageError(io, "--from and --to are required");
    if (files.size() != 2)
        return usageError(io, "two files are needed: SOURCE CONVERTED");
    if (files[0] == "-" && files[1] == "-")
        return usageError(io, "only one of the files can be standard input");
    options.source = files[0];
    options.converted = files[1];
    return checkPrograms(options, io);
}

} // namespace prelvan::cli

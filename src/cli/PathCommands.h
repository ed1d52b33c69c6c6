#pragma once

#include "cli/Cli.h"
#include "toolpath/Dialect.h"

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace prelvan::cli {

// The path commands with their options already read.

struct PlotOptions {
    Dialect dialect = Dialect::Pc;
    std::string input;  // "" or "-": standard input
    std::string output; // "" or "-": standard output
};
// Writes the SVG of the input's path; the model's findings go to io.err.
int plotProgram(const PlotOptions& options, Streams io);

struct CheckOptions {
    Dialect from = Dialect::Pc;
    Dialect to = Dialect::Pc;
    std::string source;
    std::string converted;
    std::optional<double> tolerance; // per axis, in the unit; the target's resolution when absent
};
// Prints the check's report to io.out; kExitOk for the same path, kExitRefused for a divergence.
int checkPrograms(const CheckOptions& options, Streams io);

// The --tolerance value: a finite number of at least 0, in the unit; nothing when it is not one.
std::optional<double> readTolerance(const std::string& text);
std::string toleranceError(const std::string& text);

// The check of a processing run's result against its input, reported to `report`.
// True for the same path.
bool reportPathCheck(std::string_view source, Dialect from, std::string_view converted, Dialect to,
                     std::optional<double> tolerance, std::ostream& report);

} // namespace prelvan::cli

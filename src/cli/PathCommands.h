#pragma once

#include "cli/Cli.h"
#include "toolpath/Dialect.h"

#include <optional>
#include <string>
#include <string_view>

namespace prelvan::cli {

// The path commands with their options already read.

struct PlotOptions {
    std::optional<Dialect> dialect; // detected from the text when absent
    std::string input;              // "" or "-": standard input
    std::string output;             // "" or "-": standard output
};
// Writes the SVG of the input's path; the model's findings go to io.err.
int plotProgram(const PlotOptions& options, Streams io);

struct CheckOptions {
    std::optional<Dialect> from; // detected from the text when absent
    std::optional<Dialect> to;
    std::string source;
    std::string converted;
    std::optional<double> tolerance; // per axis, in the unit; the target's resolution when absent
};
// Prints the check's report to io.out; kExitOk for the same path, kExitRefused for a divergence
// or when the report cannot be written, kExitNotVerified for the same path read past findings of
// the source.
int checkPrograms(const CheckOptions& options, Streams io);

// The --dialect, --from and --to value: pc, vm or mayak, or auto (inner nothing: detect it);
// nothing when it is none of these.
std::optional<std::optional<Dialect>> readDialectOption(const std::string& name);
// The dialect given, or else the one the text reads as, which is then added to `said` as
// "<what> reads as PC\n". Nothing when the text cannot tell; `cannotTell` is the message for it.
std::optional<Dialect> chooseDialect(std::optional<Dialect> given, std::string_view text,
                                     std::string_view what, std::string& said);
std::string cannotTell(std::string_view what, std::string_view option);
// "the program reads as MAYAK, the conversion expects PC", or nothing when its start reads as
// `expected` or cannot tell.
std::optional<std::string> dialectMismatch(std::string_view text, Dialect expected);

// The --tolerance value: a finite number of at least 0, in the unit; nothing when it is not one.
std::optional<double> readTolerance(const std::string& text);
std::string toleranceError(const std::string& text);

// The check of a processing run's result against its input, added to `report`; the exit status
// its verdict gives.
int reportPathCheck(std::string_view source, Dialect from, std::string_view converted, Dialect to,
                    std::optional<double> tolerance, std::string& report);

} // namespace prelvan::cli

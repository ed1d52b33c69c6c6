#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace prelvan::cli {

// Exit codes of prelvan-cli.
inline constexpr int kExitOk = 0;
inline constexpr int kExitRefused = 1; // the program's own refusal, a number it cannot read, a write that failed
inline constexpr int kExitUsage = 2;   // unknown option or value, unreadable input

struct Streams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

// Runs prelvan-cli with its arguments (without the program name).
int runCli(const std::vector<std::string>& args, Streams io);

// The subcommands, each with the arguments after its name.
int runProcess(const std::vector<std::string>& args, Streams io);
int runSplit(const std::vector<std::string>& args, Streams io);
int runPlot(const std::vector<std::string>& args, Streams io);
int runCheck(const std::vector<std::string>& args, Streams io);

// Reports a usage error of a command and returns kExitUsage.
int usageError(Streams io, const std::string& command, const std::string& message);

// Help text of the whole tool.
std::string usageText();

} // namespace prelvan::cli

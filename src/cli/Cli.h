#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace prelvan::cli {

// Exit codes of prelvan-cli.
inline constexpr int kExitOk = 0;
// the program's own refusal, a number it cannot read, a write that failed, not enough memory
inline constexpr int kExitRefused = 1;
inline constexpr int kExitUsage = 2; // unknown option or value, unreadable input
// a path check that agrees but read past findings of the source
inline constexpr int kExitNotVerified = 3;

// Where a command reads and writes. The program's main hands in the process's own streams with
// systemStreams set: standard input and output are then read and written through their
// descriptors, so that a failure is reported with the system's reason. Tests hand in string
// streams.
struct Streams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    bool systemStreams = false;
};

// Runs prelvan-cli with its arguments (without the program name), each as the system's bytes.
// beforeCommand, if given, is called once a command is known and before it runs: what only
// commands need (a thread that takes the stop signals) is then not set up for --help or
// --version, which start at once.
int runCli(const std::vector<std::string>& args, Streams io, void (*beforeCommand)() = nullptr);

// A command's entry, given the arguments after its name. New commands are declared in Command.h
// and added to the table in Cli.cpp.
using CommandEntry = int (*)(const std::vector<std::string>& args, Streams io);
int runProcess(const std::vector<std::string>& args, Streams io);
int runSplit(const std::vector<std::string>& args, Streams io);
int runPlot(const std::vector<std::string>& args, Streams io);
int runCheck(const std::vector<std::string>& args, Streams io);
int runSend(const std::vector<std::string>& args, Streams io);
int runReceive(const std::vector<std::string>& args, Streams io);
int runPorts(const std::vector<std::string>& args, Streams io);

// Reports a usage error of a command ("" for the tool itself) and returns kExitUsage.
int usageError(Streams io, std::string_view command, std::string_view message);

} // namespace prelvan::cli

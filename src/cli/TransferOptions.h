#pragma once

#include "cli/Cli.h"
#include "cli/CommandLine.h"
#include "transfer/MachineProfiles.h"

#include <chrono>
#include <optional>

namespace prelvan::cli {

// The port options that send and receive share (--profile, --port, --baud ... --flow, --quiet).
void addPortOptions(CommandLine& line);

// The settings a transfer runs with: the profile's (--profile NAME), with the options given over
// them. An exit status when the command ends here (a usage error or an unknown profile, said).
std::optional<int> readTransferSetup(const CommandLine& line, transfer::MachineProfile& setup, Streams io);

// What a transfer says as it goes: a line on standard error at most once a second, none with
// --quiet.
class ProgressLines {
public:
    ProgressLines(Streams io, bool quiet) : io_(io), quiet_(quiet) {}
    void say(const std::string& text);

private:
    Streams io_;
    bool quiet_;
    std::optional<std::chrono::steady_clock::time_point> last_;
};

// The exit status of a transfer that was stopped by a signal (128 + the signal), or nothing.
std::optional<int> stoppedStatus();

} // namespace prelvan::cli

#pragma once

#include "cli/Cli.h"
#include "cli/CommandLine.h"
#include "transfer/MachineProfiles.h"

#include <chrono>
#include <optional>

namespace prelvan::cli {

// The options that send and receive share: send tells them in its help.
inline constexpr Value kProfile{"profile", "NAME",
                                "the settings of a machine profile (see \"Profiles\"); the options given\n"
                                "here override them."};
inline constexpr Value kPort{"port", "DEVICE",
                             "the serial device, as \"ports\" lists them (/dev/ttyUSB0); required\n"
                             "when no profile gives one."};
inline constexpr Value kBaud{"baud", "N",
                             "110, 300, 600, 1200, 2400, 4800, 9600 (default), 19200, 38400,\n"
                             "57600 or 115200."};
inline constexpr Value kDataBits{"data-bits", "7|8",
                                 "default 8. With 7 a program with a byte above 0x7F is refused before\n"
                                 "anything is sent, naming the line and the character."};
inline constexpr Value kParity{"parity", "P", "none (default), even or odd."};
inline constexpr Value kStopBits{"stop-bits", "1|2", "default 1."};
inline constexpr Value kFlow{"flow", "F",
                             "xonxoff (default): the send stops at the controller's DC3 and goes on\n"
                             "at its DC1, keeping few bytes in the system's queue; rtscts: the\n"
                             "port's hardware handshake; none."};
inline constexpr Flag kQuiet{"quiet", "no progress lines."};
inline constexpr const Option* kPortOptions[] = {&kProfile, &kPort,     &kBaud, &kDataBits,
                                                 &kParity,  &kStopBits, &kFlow, &kQuiet};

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

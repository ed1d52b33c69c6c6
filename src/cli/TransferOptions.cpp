/*
 * Builds the serial settings of a transfer in layers: the values the caller passes in, then a
 * named profile over them, then the options given on the command line. An empty optional means the
 * command goes on; a number is the exit status it ends with. The rest limits how often progress is
 * printed and turns a stop signal into an exit status.
 */
#include "cli/TransferOptions.h"

#include "cli/CliTexts.h"
#include "files/PathBytes.h"
#include "files/StopSignals.h"

#include <ostream>

namespace prelvan::cli {

using namespace transfer;

namespace {

// Reads one option over the profile's value; false after a usage error.
template <typename T>
bool readOption(const CommandLine& line, const Value& option, std::optional<T> (*read)(std::string_view),
                T& target, std::string_view takes, int& status, Streams io)
{
    // An option not given leaves the target as it is, so the profile's value stands.
    if (!line.isSet(option))
        return true;
    const std::optional<T> value = read(line.value(option));
    if (!value) {
        status = line.usageError(io, "--" + std::string(option.name) + " takes " + std::string(takes) +
                                         ", not '" + line.value(option) + "'");
        return false;
    }
    target = *value;
    return true;
}

std::optional<unsigned> readBaud(std::string_view text)
{
    // The range only bounds the number; the standard rates then decide, so being within it is not
    // enough.
    const auto baud = readUnsigned(text, 1, 4000000);
    return baud && isStandardBaudRate(*baud) ? baud : std::nullopt;
}

std::optional<unsigned> readDataBits(std::string_view text)
{
    return readUnsigned(text, 7, 8);
}

std::optional<unsigned> readStopBits(std::string_view text)
{
    return readUnsigned(text, 1, 2);
}

} // namespace

std::optional<int> readTransferSetup(const CommandLine& line, MachineProfile& setup, Streams io)
{
    if (line.isSet(kProfile)) {
        const FilePath file = profilesFile();
        const ProfilesRead read = readProfiles(file);
        if (!read.file.ok) {
            io.err << "prelvan-cli: " << fileFailureText(read.file) << "\n";
            return kExitUsage;
        }
        // Problems are reported but do not end the command: the profiles that were read are still
        // searched.
        for (const ProfileProblem& problem : read.problems)
            io.err << "prelvan-cli: " << profileProblemText(file, problem) << "\n";
        const MachineProfile* profile = findProfile(read.profiles, line.value(kProfile));
        if (profile == nullptr) {
            io.err << "prelvan-cli: " << profileNotFoundText(line.value(kProfile), bytesOfPath(file)) << "\n";
            return kExitUsage;
        }
        // Replaces the whole setup, so it has to come before the options are applied.
        setup = *profile;
    }
    int status = kExitOk;
    PortSettings& port = setup.port;
    if (line.isSet(kPort))
        port.device = line.value(kPort);
    std::string rates;
    for (const unsigned rate : standardBaudRates())
        rates += (rates.empty() ? "" : ", ") + std::to_string(rate);
    // The first bad option ends the chain, so one usage error is reported; options read before it
    // are already in setup.
    if (!readOption(line, kBaud, readBaud, port.baud, "one of " + rates, status, io) ||
        !readOption(line, kDataBits, readDataBits, port.dataBits, "7 or 8", status, io) ||
        !readOption(line, kParity, parityNamed, port.parity, "none, even or odd", status, io) ||
        !readOption(line, kStopBits, readStopBits, port.stopBits, "1 or 2", status, io) ||
        !readOption(line, kFlow, flowControlNamed, port.flow, "none, xonxoff or rtscts", status, io))
        return status;
    if (port.device.empty())
        return line.usageError(io, "no port: give --port DEVICE, or a --profile that has one");
    return std::nullopt;
}

void ProgressLines::say(const std::string& text)
{
    // Time counts from the last line printed, not the last call: calls at 0, 0.6 and 1.1 seconds
    // print the first and third.
    const auto now = std::chrono::steady_clock::now();
    if (quiet_ || (last_ && now - *last_ < std::chrono::seconds(1)))
        return;
    last_ = now;
    io_.err << text << "\n" << std::flush;
}

std::optional<int> stoppedStatus()
{
    // Zero means no signal was taken; SIGINT, signal 2, gives 130.
    const int signal = stopSignalTaken();
    return signal == 0 ? std::nullopt : std::optional<int>(128 + signal);
}

} // namespace prelvan::cli

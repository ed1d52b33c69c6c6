/*
 * Sends an NC program to the controller over a serial line. runSend fills a machine profile from
 * the port options, lays the framing options over it, and opens the input only when all of them
 * are valid. A SendJob then reads the program through a view of the opened input while callbacks
 * report progress and poll for a stop. Its end, together with a last look at the input, gives the
 * exit status.
 */
#include "cli/CliIo.h"
#include "cli/CliTexts.h"
#include "cli/TransferOptions.h"
#include "files/StopSignals.h"
#include "transfer/SendJob.h"

#include <ostream>

namespace prelvan::cli {

using namespace transfer;

namespace {

constexpr Operand kInput{"INPUT", "program file; standard input when absent or \"-\"."};
constexpr const Operand kOperands[] = {kInput};

constexpr Value kEol{"eol", "E", "the end of each line: crlf (default), lf, cr or crcrlf."};
constexpr Value kLeader{"leader", "N",
                        "N NUL bytes (tape leader) before the program; --trailer N after it.\n"
                        "A profile may add a leader and a trailer text with escapes: %\\x12."};
// It has no help text of its own; the help of --leader, listed just before it in kOptions, tells
// it. Moving either one in that list would part them.
constexpr Value kTrailer{"trailer", "N", {}, HelpRow::ToldAbove};
constexpr Value kStart{"start", "S",
                       "now (default); xon: wait for the controller's DC1 first; or a delay\n"
                       "in ms."};
constexpr Value kLineDelay{"line-delay", "MS",
                           "a pause after each line, for controllers without flow control."};
// The port options first, --quiet last.
constexpr const Option* kOptions[] = {&kProfile,  &kPort,      &kBaud, &kDataBits, &kParity,
                                      &kStopBits, &kFlow,      &kEol,  &kLeader,   &kTrailer,
                                      &kStart,    &kLineDelay, &kQuiet};

// The port failing with PortError counts as a usage error, while a port lost counts as a refusal,
// so a script can tell the two apart.
int exitStatus(const SendResult& result)
{
    switch (result.end) {
    case SendEnd::Done:
        return kExitOk;
    case SendEnd::PortError:
        return kExitUsage;
    case SendEnd::Cancelled:
        // A cancelled send takes the status of the stop signal, or kExitRefused when no signal is
        // on record.
        return stoppedStatus().value_or(kExitRefused);
    case SendEnd::Refused:
    case SendEnd::PortLost:
        return kExitRefused;
    }
    // Reached only if the end holds a value outside the cases above; such a result must not pass
    // as success.
    return kExitRefused;
}

} // namespace

const Command kSendCommand{
    "send",
    runSend,
    "[--profile NAME] [--port DEVICE] [--baud N] [--data-bits 7|8]\n"
    "[--parity none|even|odd] [--stop-bits 1|2] [--flow none|xonxoff|rtscts]\n"
    "[--eol crlf|lf|cr|crcrlf] [--leader N] [--trailer N] [--start now|xon|DELAY_MS]\n"
    "[--line-delay MS] [--quiet] [INPUT]",
    "Sends an NC program to the machine's controller over a serial line, byte for byte\n"
    "as it is in INPUT (code page 1251 unchanged), each line ended with --eol. The program\n"
    "is read where it lies, never copied whole. Progress goes to standard error, a line a\n"
    "second at most: line N of M, bytes, time, time left, and while the controller holds\n"
    "the send, \"paused: the machine is not ready (XOFF)\" - with no time-out while it does.",
    kOperands,
    kOptions,
};

int runSend(const std::vector<std::string>& args, Streams io)
{
    CommandLine line(kSendCommand);
    if (const auto ended = line.parse(args, io))
        return *ended;
    MachineProfile setup;
    if (const auto ended = readTransferSetup(line, setup, io))
        return *ended;
    // A reference into the setup, so the options below change the framing that the job receives,
    // and those not given keep what the setup holds.
    Framing& framing = setup.framing;
    if (line.isSet(kEol)) {
        const auto end = lineEndNamed(line.value(kEol));
        if (!end)
            return line.usageError(io, "--eol takes crlf, lf, cr or crcrlf, not '" + line.value(kEol) + "'");
        framing.lineEnd = *end;
    }
    // Both counts follow one rule, so each option is paired with the address of the field it
    // fills: "--trailer 50" sets trailerNuls to 50 and leaves leaderNuls alone.
    for (const auto& [option, count] :
         {std::pair{&kLeader, &framing.leaderNuls}, {&kTrailer, &framing.trailerNuls}}) {
        if (!line.isSet(*option))
            continue;
        // A count that cannot be read ends the command with a message built from the option's own
        // name, so one text serves both.
        const auto nuls = readNulCount(line.value(*option));
        if (!nuls)
            return line.usageError(io, "--" + std::string(option->name) +
                                           " takes a count of NUL bytes from 0 to 100000, not '" +
                                           line.value(*option) + "'");
        *count = *nuls;
    }
    // readStart stores the result in the framing itself and reports only whether the value was
    // understood; it is not called when the option is absent.
    if (line.isSet(kStart) && !readStart(line.value(kStart), framing))
        return line.usageError(io,
                               "--start takes now, xon or a delay in ms, not '" + line.value(kStart) + "'");
    if (line.isSet(kLineDelay)) {
        // Zero is allowed, so a pause set in the profile can be turned off from the command line;
        // the upper limit is ten minutes.
        const auto delay = readUnsigned(line.value(kLineDelay), 0, 600000);
        if (!delay)
            return line.usageError(io, "--line-delay takes ms from 0 to 600000, not '" +
                                           line.value(kLineDelay) + "'");
        framing.lineDelayMs = *delay;
    }
    const std::vector<std::string> inputs = line.positionals();
    if (inputs.size() > 1)
        return line.usageError(io, "more than one input file");

    // The job works on a view of these bytes, so the input is declared before it and must stay
    // open until the run is over.
    MappedText input;
    if (!openInput(inputs.empty() ? std::string() : inputs.front(), input, io))
        return kExitUsage;
    // In place before the job starts, so a stop during the send is noted and found by the cancel
    // check, and the job can end in its own way.
    const StopSignalsNoted noted;
    SendJob job(setup.port, framing, input.bytes());
    job.setCancelCheck([] { return stopSignalTaken() != 0; });
    ProgressLines progress(io, line.isSet(kQuiet));
    // The callback holds a reference to `progress`, which must therefore live as long as the job
    // can call it.
    job.onProgress([&progress](const SendProgress& p) { progress.say(sendProgressText(p)); });
    const SendResult result = job.run();
    io.err << "prelvan-cli: " << sendResultText(result, setup.port) << "\n";
    // The program is read while it is sent, so a file changed meanwhile may have gone out as a mix
    // of two texts. That is refused even when the job itself ended as Done; the result line has
    // been printed by then.
    if (!inputUnchanged(input, io))
        return kExitRefused;
    return exitStatus(result);
}

} // namespace prelvan::cli

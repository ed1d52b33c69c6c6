#include "cli/CliIo.h"
#include "cli/CliTexts.h"
#include "cli/TransferOptions.h"
#include "files/StopSignals.h"
#include "transfer/SendJob.h"

#include <ostream>

namespace prelvan::cli {

using namespace transfer;

namespace {

int exitStatus(const SendResult& result)
{
    switch (result.end) {
    case SendEnd::Done:
        return kExitOk;
    case SendEnd::PortError:
        return kExitUsage;
    case SendEnd::Cancelled:
        return stoppedStatus().value_or(kExitRefused);
    case SendEnd::Refused:
    case SendEnd::PortLost:
        return kExitRefused;
    }
    return kExitRefused;
}

} // namespace

int runSend(const std::vector<std::string>& args, Streams io)
{
    CommandLine line("send");
    addPortOptions(line);
    for (const char* name : {"eol", "leader", "trailer", "start", "line-delay"})
        line.addValue(name);
    if (const auto ended = line.parse(args, io))
        return *ended;
    MachineProfile setup;
    if (const auto ended = readTransferSetup(line, setup, io))
        return *ended;
    Framing& framing = setup.framing;
    if (line.isSet("eol")) {
        const auto end = lineEndNamed(line.value("eol"));
        if (!end)
            return line.usageError(io, "--eol takes crlf, lf, cr or crcrlf, not '" + line.value("eol") + "'");
        framing.lineEnd = *end;
    }
    for (const auto& [name, count] :
         {std::pair{"leader", &framing.leaderNuls}, {"trailer", &framing.trailerNuls}}) {
        if (!line.isSet(name))
            continue;
        const auto nuls = readNulCount(line.value(name));
        if (!nuls)
            return line.usageError(io, "--" + std::string(name) +
                                           " takes a count of NUL bytes from 0 to 100000, not '" +
                                           line.value(name) + "'");
        *count = *nuls;
    }
    if (line.isSet("start") && !readStart(line.value("start"), framing))
        return line.usageError(io,
                               "--start takes now, xon or a delay in ms, not '" + line.value("start") + "'");
    if (line.isSet("line-delay")) {
        const auto delay = readUnsigned(line.value("line-delay"), 0, 600000);
        if (!delay)
            return line.usageError(io, "--line-delay takes ms from 0 to 600000, not '" +
                                           line.value("line-delay") + "'");
        framing.lineDelayMs = *delay;
    }
    const std::vector<std::string> inputs = line.positionals();
    if (inputs.size() > 1)
        return line.usageError(io, "more than one input file");

    MappedText input;
    if (!openInput(inputs.empty() ? std::string() : inputs.front(), input, io))
        return kExitUsage;
    const StopSignalsNoted noted;
    SendJob job(setup.port, framing, input.bytes());
    job.setCancelCheck([] { return stopSignalTaken() != 0; });
    ProgressLines progress(io, line.isSet("quiet"));
    job.onProgress([&progress](const SendProgress& p) { progress.say(sendProgressText(p)); });
    const SendResult result = job.run();
    io.err << "prelvan-cli: " << sendResultText(result, setup.port) << "\n";
    if (!inputUnchanged(input, io))
        return kExitRefused;
    return exitStatus(result);
}

} // namespace prelvan::cli

#include "cli/CliIo.h"
#include "cli/CliTexts.h"
#include "cli/TransferOptions.h"
#include "files/StopSignals.h"
#include "transfer/ReceiveJob.h"

#include <ostream>

namespace prelvan::cli {

using namespace transfer;

int runReceive(const std::vector<std::string>& args, Streams io)
{
    CommandLine line("receive");
    addPortOptions(line);
    line.addFlag("after-percent");
    line.addValue("end");
    line.addValue("idle");
    line.addValue("o");
    if (const auto ended = line.parse(args, io))
        return *ended;
    MachineProfile setup;
    if (const auto ended = readTransferSetup(line, setup, io))
        return *ended;
    ReceiveOptions& options = setup.receive;
    if (line.isSet("after-percent"))
        options.discardBeforePercent = true;
    if (line.isSet("end")) {
        const auto mark = endMarkNamed(line.value("end"));
        if (!mark)
            return line.usageError(io, "--end takes percent, m30 or idle, not '" + line.value("end") + "'");
        options.endMark = *mark;
    }
    if (line.isSet("idle")) {
        const auto seconds = readUnsigned(line.value("idle"), 1, 86400);
        if (!seconds)
            return line.usageError(io,
                                   "--idle takes seconds from 1 to 86400, not '" + line.value("idle") + "'");
        options.idleTimeout = std::chrono::seconds(*seconds);
    }
    if (!line.positionals().empty())
        return line.usageError(io, "receive takes no input file");
    const std::string output = line.value("o");
    if (output.empty() || output == "-")
        return line.usageError(io, "-o FILE is required: the file the program is written to");

    const StopSignalsNoted noted;
    ReceiveJob job(setup.port, options);
    job.setCancelCheck([] { return stopSignalTaken() != 0; });
    ProgressLines progress(io, line.isSet("quiet"));
    job.onProgress([&progress](const ReceiveProgress& p) { progress.say(receiveProgressText(p)); });
    const ReceiveResult result = job.run();
    io.err << "prelvan-cli: " << receiveResultText(result) << "\n";
    if (result.end == ReceiveEnd::PortError)
        return kExitUsage;
    if (result.complete())
        return writeOutput(output, result.program, io) ? kExitOk : kExitRefused;
    // What came is kept beside the file, never over it.
    if (!result.program.empty()) {
        const std::string partial = output + ".partial";
        if (writeOutput(partial, result.program, io))
            io.err << "prelvan-cli: " << receivedPartSavedText(partial) << "\n";
    }
    return stoppedStatus().value_or(kExitRefused);
}

} // namespace prelvan::cli

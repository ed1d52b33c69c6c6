/*
 * Takes a program from the controller over a serial line and stores it. runReceive fills a machine
 * profile from the port options, lays its own options over it, and then runs a ReceiveJob that
 * reports progress and polls for a stop. How the reception ended decides where the text goes: a
 * complete one to the named file, an incomplete one to a file beside it.
 */
#include "cli/CliIo.h"
#include "cli/CliTexts.h"
#include "cli/TransferOptions.h"
#include "files/StopSignals.h"
#include "transfer/ReceiveJob.h"

#include <ostream>

namespace prelvan::cli {

using namespace transfer;

namespace {

constexpr Value kOutput{"o", "FILE",
                        "where the program goes, written as \"process -o\" writes (see \"Files\").\n"
                        "When the reception ends before the end mark (silence, the port gone, a\n"
                        "stop), what came goes to FILE.partial instead, never over FILE, and the\n"
                        "message names it."};
constexpr Flag kAfterPercent{"after-percent", "drop everything before the first \"%\"."};
constexpr Value kEnd{"end", "E",
                     "percent (default): the closing \"%\"; m30: a \"%\" after a line with M30 or\n"
                     "M02; idle: only the silence of --idle ends it."};
constexpr Value kIdle{"idle", "SECONDS",
                      "silence after the first byte that ends the reception (default 10)."};
constexpr const Option* kOptions[] = {&kOutput, &kAfterPercent, &kEnd, &kIdle};

} // namespace

const Command kReceiveCommand{
    "receive",
    runReceive,
    "[the port options of send] [--after-percent] [--end percent|m30|idle]\n"
    "[--idle SECONDS] [--quiet] -o FILE",
    "Takes an NC program from the controller. Waits for the first byte without a\n"
    "time-out, then stores what comes until the end mark; the text is cleaned as a\n"
    "program file: NUL leader, DC1-DC4 and other control characters removed, line ends\n"
    "made CR LF, code page 1251 kept.",
    {},
    kOptions,
    kPortOptions,
};

int runReceive(const std::vector<std::string>& args, Streams io)
{
    CommandLine line(kReceiveCommand);
    if (const auto ended = line.parse(args, io))
        return *ended;
    MachineProfile setup;
    // The setup has to be filled first: the options below are applied on top of it and would be
    // lost if it were read after them.
    if (const auto ended = readTransferSetup(line, setup, io))
        return *ended;
    // A reference into the setup, so an option that is not given leaves the value already there.
    ReceiveOptions& options = setup.receive;
    if (line.isSet(kAfterPercent))
        options.discardBeforePercent = true;
    if (line.isSet(kEnd)) {
        const auto mark = endMarkNamed(line.value(kEnd));
        if (!mark)
            return line.usageError(io, "--end takes percent, m30 or idle, not '" + line.value(kEnd) + "'");
        options.endMark = *mark;
    }
    if (line.isSet(kIdle)) {
        // The range is one second to one day, 86400 seconds. Zero is refused, as it would leave no
        // silence to wait for.
        const auto seconds = readUnsigned(line.value(kIdle), 1, 86400);
        if (!seconds)
            return line.usageError(io,
                                   "--idle takes seconds from 1 to 86400, not '" + line.value(kIdle) + "'");
        options.idleTimeout = std::chrono::seconds(*seconds);
    }
    if (!line.positionals().empty())
        return line.usageError(io, "receive takes no input file");
    const std::string output = line.value(kOutput);
    // Standard output is refused too: an incomplete program needs a file name from which to form
    // the partial one.
    if (output.empty() || output == "-")
        return line.usageError(io, "-o FILE is required: the file the program is written to");

    // Made before the job and kept to the end of the function, so a stop is noted during the
    // writes after the reception as well.
    const StopSignalsNoted noted;
    ReceiveJob job(setup.port, options);
    // A stop does not break into the job; the job asks through this check and ends by itself, so
    // what came so far is still in the result.
    job.setCancelCheck([] { return stopSignalTaken() != 0; });
    ProgressLines progress(io, line.isSet(kQuiet));
    job.onProgress([&progress](const ReceiveProgress& p) { progress.say(receiveProgressText(p)); });
    const ReceiveResult result = job.run();
    io.err << "prelvan-cli: " << receiveResultText(result) << "\n";
    // A port error returns before any write, so neither the file nor a partial one is made.
    if (result.end == ReceiveEnd::PortError)
        return kExitUsage;
    if (result.complete())
        return writeOutput(output, result.program, io) ? kExitOk : kExitRefused;
    // What came is kept beside the file, never over it.
    if (!result.program.empty()) {
        // For -o part.nc the name is part.nc.partial. With nothing received, no file is made, and
        // the message naming the file appears only once it is written.
        const std::string partial = output + ".partial";
        if (writeOutput(partial, result.program, io))
            io.err << "prelvan-cli: " << receivedPartSavedText(partial) << "\n";
    }
    // Saving the part does not count as success: the status is that of the stop signal if there
    // was one, otherwise kExitRefused.
    return stoppedStatus().value_or(kExitRefused);
}

} // namespace prelvan::cli

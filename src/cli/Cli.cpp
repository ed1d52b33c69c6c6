/*
 * Picks the command named by the first argument and runs it with the rest. Help and version are
 * answered before the command table is searched, and an unknown name ends as a usage error. The
 * exit code of the chosen command is passed back unchanged.
 */
#include "cli/Cli.h"

#include "cli/Command.h"
#include "cli/Help.h"
#include "common/ProgramTexts.h"

#include <ostream>

namespace prelvan::cli {

namespace {

// Searched from the front by name, and the first match is the one that runs, so a second entry
// with the same name would not be reached.
constexpr const Command* kCommands[] = {&kProcessCommand, &kSplitCommand,   &kPlotCommand, &kCheckCommand,
                                        &kSendCommand,    &kReceiveCommand, &kPortsCommand};

} // namespace

std::span<const Command* const> commands()
{
    return kCommands;
}

int usageError(Streams io, std::string_view command, std::string_view message)
{
    // An empty command also drops the space: "prelvan-cli: ..." against "prelvan-cli check: ...".
    io.err << "prelvan-cli" << (command.empty() ? "" : " ") << command << ": " << message
           << "\nTry 'prelvan-cli --help'.\n";
    return kExitUsage;
}

int runCli(const std::vector<std::string>& args, Streams io, void (*beforeCommand)())
{
    if (args.empty()) {
        io.err << usageText();
        return kExitUsage;
    }
    const std::string& name = args.front();
    if (name == "--help" || name == "-h" || name == "help") {
        io.out << usageText();
        return kExitOk;
    }
    if (name == "--version") {
        io.out << "prelvan-cli (" << kProgramTitle << ")\n";
        return kExitOk;
    }
    for (const Command* command : kCommands) {
        if (command->name != name)
            continue;
        if (beforeCommand != nullptr)
            beforeCommand();
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        // Only running out of memory becomes a message and exit code 1; other exceptions pass on
        // to the caller.
        try {
            return command->run(rest, io);
        } catch (const std::bad_alloc&) {
            io.err << "prelvan-cli " << name << ": not enough memory to hold this text\n";
            return kExitRefused;
        }
    }
    return usageError(io, "", "unknown command '" + name + "'");
}

} // namespace prelvan::cli

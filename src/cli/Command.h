#pragma once

#include "cli/Cli.h"
#include "cli/Option.h"

#include <span>
#include <string_view>

namespace prelvan::cli {

// A file a command takes, as its help tells it.
struct Operand {
    std::string_view name;
    std::string_view help;
};

// A command of prelvan-cli, declared once: the table that runs it, its help and the manual page
// read it. Texts are lines broken where the help breaks them.
struct Command {
    std::string_view name;
    CommandEntry run;
    std::string_view synopsis;    // its arguments, after "prelvan-cli NAME "
    std::string_view description; // what it does
    std::span<const Operand> operands;
    std::span<const Option* const> options; // in the order of its help
    // Accepted as well, told with another command ("the port options of send").
    std::span<const Option* const> optionsToldElsewhere = {};
};

extern const Command kProcessCommand;
extern const Command kSplitCommand;
extern const Command kPlotCommand;
extern const Command kCheckCommand;
extern const Command kSendCommand;
extern const Command kReceiveCommand;
extern const Command kPortsCommand;

// The commands in the order of the help.
std::span<const Command* const> commands();

} // namespace prelvan::cli

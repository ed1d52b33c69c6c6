#pragma once

#include "cli/Cli.h"
#include "cli/Command.h"
#include "cli/Option.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace prelvan::cli {

// The options of one command: "--name VALUE" and "--name=VALUE", a one-letter option as "-x",
// "-xVALUE" or "-x=VALUE" (one-letter flags may be run together, "-ab"), "--" ends the options,
// "-" alone is standard input; options may follow the files. A name of one letter may also be
// written "--x", and a longer one "-name" is read as one-letter options. Arguments are bytes as
// the system gave them and come back unchanged, whatever their encoding.
// Errors read "Unknown option 'x'.", "Unknown options: x, y.", "Missing value after '--size'."
// and "Unexpected value after '--keep-spaces'.".
class CommandLine {
public:
    // The command's options, and those it accepts that another command tells.
    explicit CommandLine(const Command& command);
    CommandLine(std::string_view command, std::span<const Option* const> options);

    // Parses the arguments after the command name. Returns an exit status when the command ends
    // here: after --help (kExitOk) or a usage error (reported, kExitUsage). -h and --help are
    // known to every command.
    std::optional<int> parse(const std::vector<std::string>& args, Streams io);

    // Of an option of this command only.
    bool isSet(const Option& option) const;
    // The last value given for the option, or "" when it was not given.
    std::string value(const Value& option) const;
    const std::vector<std::string>& positionals() const { return positionals_; }

    // Reports a usage error of this command.
    int usageError(Streams io, std::string_view message) const;

private:
    struct Given {
        const Option* option;
        bool set = false;
        std::string value;
    };
    void add(std::span<const Option* const> options);
    Given* find(std::string_view name);
    const Given& given(const Option& option) const;
    // Reads the option's value from `argument` after its "=", or else from the next argument.
    // False with error_ set when there is none, or when a flag is given one.
    bool readValue(Given& option, std::string_view argument, std::size_t& next,
                   const std::vector<std::string>& args);

    std::string command_;
    std::vector<Given> options_;
    std::vector<std::string> positionals_;
    std::vector<std::string> unknown_;
    std::string error_;
};

} // namespace prelvan::cli

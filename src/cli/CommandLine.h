#pragma once

#include "cli/Cli.h"

#include <optional>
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
    explicit CommandLine(std::string command);

    // Options by their names without dashes: "o" for -o, "output-dir" for --output-dir.
    void addFlag(std::string name);
    void addValue(std::string name);

    // Parses the arguments after the command name. Returns an exit status when the command ends
    // here: after --help (kExitOk) or a usage error (reported, kExitUsage). -h and --help are
    // known to every command.
    std::optional<int> parse(const std::vector<std::string>& args, Streams io);

    bool isSet(std::string_view name) const;
    // The last value given for the option, or "" when it was not given.
    std::string value(std::string_view name) const;
    const std::vector<std::string>& positionals() const { return positionals_; }

    // Reports a usage error of this command.
    int usageError(Streams io, std::string_view message) const;

private:
    struct Option {
        std::vector<std::string> names;
        bool takesValue = false;
        bool set = false;
        std::string value;
    };
    Option* find(std::string_view name);
    // Reads the option's value from `argument` after its "=", or else from the next argument.
    // False with error_ set when there is none, or when a flag is given one.
    bool readValue(Option& option, std::string_view argument, std::size_t& next,
                   const std::vector<std::string>& args);

    std::string command_;
    std::vector<Option> options_;
    std::vector<std::string> positionals_;
    std::vector<std::string> unknown_;
    std::string error_;
};

} // namespace prelvan::cli

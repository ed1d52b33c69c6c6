#pragma once

#include "cli/Cli.h"

#include <QCommandLineParser>

#include <optional>
#include <string>
#include <vector>

namespace prelvan::cli {

// The options of one command, read with QCommandLineParser: "--name VALUE" and "--name=VALUE",
// "-xVALUE" for a one-letter option, "--" ends the options, "-" alone is standard input.
// Arguments are bytes as the system gave them: they go through Qt as Latin-1, which keeps every
// byte, so a file name that is not valid UTF-8 comes back unchanged.
class CommandLine {
public:
    explicit CommandLine(std::string command);

    // Options by their names without dashes: {"o"} for -o, {"output-dir"} for --output-dir.
    void addFlag(const QStringList& names);
    void addValue(const QStringList& names);

    // Parses the arguments after the command name. Returns an exit status when the command ends
    // here: after --help (kExitOk) or a usage error (reported, kExitUsage). -h and --help are
    // known to every command.
    std::optional<int> parse(const std::vector<std::string>& args, Streams io);

    bool isSet(const QString& name) const { return parser_.isSet(name); }
    // The last value given for the option, as bytes.
    std::string value(const QString& name) const;
    std::vector<std::string> positionals() const;

    // Reports a usage error of this command.
    int usageError(Streams io, std::string_view message) const;

private:
    std::string command_;
    QCommandLineParser parser_;
};

} // namespace prelvan::cli

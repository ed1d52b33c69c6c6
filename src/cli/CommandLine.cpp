/*
 * Reads the arguments of one command against the options it declares and keeps the result for the
 * command to query. The constructors fill a table with an entry for each option; parse() marks
 * entries as set, stores their values and collects the files apart; isSet() and value() then look
 * an entry up. parse() is meant to run once, before those queries, as it adds to its lists without
 * clearing them. Errors are gathered along the way and reported at the end.
 */
#include "cli/CommandLine.h"

#include "cli/Help.h"

#include <cassert>
#include <ostream>

namespace prelvan::cli {

namespace {

// Known to every command.
constexpr Flag kHelp{"help", "", "h"};

} // namespace

CommandLine::CommandLine(const Command& command) : CommandLine(command.name, command.options)
{
    // These go into the same table, so parsing treats them like the command's own options.
    add(command.optionsToldElsewhere);
}

CommandLine::CommandLine(std::string_view command, std::span<const Option* const> options) : command_(command)
{
    // Help comes first in the table, so find() meets it before any option of the command with the
    // same name or letter.
    options_.push_back({&kHelp, false, {}});
    add(options);
}

void CommandLine::add(std::span<const Option* const> options)
{
    // Only the pointer is kept, so the options must outlive this object. Growing the table also
    // invalidates what find() returned, so nothing may be added during parse().
    for (const Option* option : options)
        options_.push_back({option, false, {}});
}

CommandLine::Given* CommandLine::find(std::string_view name)
{
    // The test for an empty letter matters for an argument like "--=x", whose name is empty:
    // without it, the first option that has no letter would match.
    for (Given& known : options_)
        if (known.option->name == name || (!known.option->letter.empty() && known.option->letter == name))
            return &known;
    return nullptr;
}

const CommandLine::Given& CommandLine::given(const Option& option) const
{
    // Compared by address, not by name: callers must pass the very object the command lists, not a
    // copy.
    for (const Given& known : options_)
        if (known.option == &option)
            return known;
    // An option read by a command that does not list it.
    assert(false);
    // Static because a reference to it is returned. With assertions compiled out, an unlisted
    // option thus reads as not given.
    static const Given none{&option, false, {}};
    return none;
}

bool CommandLine::isSet(const Option& option) const
{
    return given(option).set;
}

std::string CommandLine::value(const Value& option) const
{
    return given(option).value;
}

bool CommandLine::readValue(Given& option, std::string_view argument, std::size_t& next,
                            const std::vector<std::string>& args)
{
    // The first "=" divides name and value, so "--leader-text=a=b" gives "a=b", and "--size="
    // gives an empty value, not a missing one.
    const std::size_t assign = argument.find('=');
    if (!option.option->takesValue()) {
        if (assign == std::string_view::npos)
            return true;
        error_ = "Unexpected value after '" + std::string(argument.substr(0, assign)) + "'.";
        return false;
    }
    if (assign != std::string_view::npos) {
        option.value = argument.substr(assign + 1);
        return true;
    }
    if (next == args.size()) {
        error_ = "Missing value after '" + std::string(argument) + "'.";
        return false;
    }
    // The next argument is taken even when it starts with "-"; moving next keeps parse() from
    // reading it again.
    option.value = args[next++];
    return true;
}

std::optional<int> CommandLine::parse(const std::vector<std::string>& args, Streams io)
{
    bool onlyFiles = false;
    for (std::size_t next = 0; next < args.size();) {
        const std::string& argument = args[next++];
        const std::string_view text = argument;
        // The length test lets "-" and an empty argument through as files, and guards text[1]
        // below.
        if (onlyFiles || text.size() < 2 || text[0] != '-') {
            positionals_.push_back(argument);
        } else if (text == "--") {
            onlyFiles = true;
        } else if (text[1] == '-') {
            // For "--size=7" the "=" is at 6, which leaves 4 characters, "size". Without "=" the
            // count stays huge and substr takes all the rest.
            const std::string_view name = text.substr(2, text.find('=') - 2);
            Given* option = find(name);
            if (option == nullptr)
                unknown_.emplace_back(name);
            else if (readValue(*option, text, next, args))
                option->set = true;
        } else {
            // One-letter options run together; one that takes a value takes the rest as it.
            Given* last = nullptr;
            std::string_view lastName;
            bool valueFound = false;
            for (std::size_t pos = 1; pos < text.size(); ++pos) {
                lastName = text.substr(pos, 1);
                last = find(lastName);
                if (last == nullptr) {
                    unknown_.emplace_back(lastName);
                    continue;
                }
                last->set = true;
                if (last->option->takesValue()) {
                    if (pos + 1 < text.size()) {
                        // Skips the "=" of "-o=FILE", so that both it and "-oFILE" give "FILE".
                        pos += text[pos + 1] == '=' ? 1 : 0;
                        last->value = text.substr(pos + 1);
                        valueFound = true;
                    }
                    break;
                }
                // Stops at the "=" after a flag, so that it is not looked up as a letter;
                // readValue then reports the unexpected value of "-a=1".
                if (pos + 1 < text.size() && text[pos + 1] == '=')
                    break;
            }
            // Covers a value option at the end of its argument, as in "-o FILE", which takes the
            // next one. A plain flag passes through unchanged.
            if (last != nullptr && !valueFound)
                readValue(*last, text, next, args);
        }
    }
    // A value error goes before unknown options, and the last one met is the one told. Help comes
    // after both, so "--help" beside an unknown option is still a usage error.
    if (!error_.empty())
        return usageError(io, error_);
    if (unknown_.size() == 1)
        return usageError(io, "Unknown option '" + unknown_.front() + "'.");
    if (!unknown_.empty()) {
        std::string names = unknown_.front();
        for (std::size_t k = 1; k < unknown_.size(); ++k)
            names += ", " + unknown_[k];
        return usageError(io, "Unknown options: " + names + ".");
    }
    if (isSet(kHelp)) {
        io.out << usageText();
        return kExitOk;
    }
    return std::nullopt;
}

int CommandLine::usageError(Streams io, std::string_view message) const
{
    // Needs the cli:: prefix, as the member of the same name hides the free function.
    return cli::usageError(io, command_, message);
}

} // namespace prelvan::cli

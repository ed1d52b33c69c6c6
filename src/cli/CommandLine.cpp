#include "cli/CommandLine.h"

#include <ostream>

namespace prelvan::cli {

CommandLine::CommandLine(std::string command) : command_(std::move(command))
{
    options_.push_back({{"h", "help"}, false, false, {}});
}

void CommandLine::addFlag(std::string name)
{
    options_.push_back({{std::move(name)}, false, false, {}});
}

void CommandLine::addValue(std::string name)
{
    options_.push_back({{std::move(name)}, true, false, {}});
}

CommandLine::Option* CommandLine::find(std::string_view name)
{
    for (Option& option : options_)
        for (const std::string& known : option.names)
            if (known == name)
                return &option;
    return nullptr;
}

bool CommandLine::isSet(std::string_view name) const
{
    for (const Option& option : options_)
        for (const std::string& known : option.names)
            if (known == name)
                return option.set;
    return false;
}

std::string CommandLine::value(std::string_view name) const
{
    for (const Option& option : options_)
        for (const std::string& known : option.names)
            if (known == name)
                return option.value;
    return std::string();
}

bool CommandLine::readValue(Option& option, std::string_view argument, std::size_t& next,
                            const std::vector<std::string>& args)
{
    const std::size_t assign = argument.find('=');
    if (!option.takesValue) {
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
    option.value = args[next++];
    return true;
}

std::optional<int> CommandLine::parse(const std::vector<std::string>& args, Streams io)
{
    bool onlyFiles = false;
    for (std::size_t next = 0; next < args.size();) {
        const std::string& argument = args[next++];
        const std::string_view text = argument;
        if (onlyFiles || text.size() < 2 || text[0] != '-') {
            positionals_.push_back(argument);
        } else if (text == "--") {
            onlyFiles = true;
        } else if (text[1] == '-') {
            const std::string_view name = text.substr(2, text.find('=') - 2);
            Option* option = find(name);
            if (option == nullptr)
                unknown_.emplace_back(name);
            else if (readValue(*option, text, next, args))
                option->set = true;
        } else {
            // One-letter options run together; one that takes a value takes the rest as it.
            Option* last = nullptr;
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
                if (last->takesValue) {
                    if (pos + 1 < text.size()) {
                        pos += text[pos + 1] == '=' ? 1 : 0;
                        last->value = text.substr(pos + 1);
                        valueFound = true;
                    }
                    break;
                }
                if (pos + 1 < text.size() && text[pos + 1] == '=')
                    break;
            }
            if (last != nullptr && !valueFound)
                readValue(*last, text, next, args);
        }
    }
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
    if (isSet("help")) {
        io.out << usageText();
        return kExitOk;
    }
    return std::nullopt;
}

int CommandLine::usageError(Streams io, std::string_view message) const
{
    return cli::usageError(io, command_, message);
}

} // namespace prelvan::cli

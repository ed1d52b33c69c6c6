#pragma once

#include <string_view>

namespace prelvan::cli {

// Where an option's line of the help is.
enum class HelpRow {
    Own,
    // Named in the row of the option listed before it, which tells both: "--from D, --to D".
    SharedAbove,
    // Told in the help of the option listed before it, with no row of its own.
    ToldAbove,
};

// One option of a command, declared once: the parser reads the command line by it, the help and
// the manual page are written from it, and a command reads what was given through it, so that a
// misspelt option is a name the compiler does not know.
struct Option {
    std::string_view name;        // without dashes: "o" for -o, "output-dir" for --output-dir
    std::string_view letter;      // a one-letter second name, or ""
    std::string_view placeholder; // what the value stands for in the help ("FILE", "KB"); "" for a flag
    std::string_view help;        // the help's lines, broken where the help breaks them
    HelpRow row = HelpRow::Own;

    bool takesValue() const { return !placeholder.empty(); }
};

// An option given or not.
struct Flag : Option {
    constexpr Flag(std::string_view longName, std::string_view helpText, std::string_view shortName = {})
        : Option{longName, shortName, {}, helpText}
    {
    }
};

// An option with a value.
struct Value : Option {
    constexpr Value(std::string_view longName, std::string_view valueName, std::string_view helpText,
                    HelpRow helpRow = HelpRow::Own)
        : Option{longName, {}, valueName, helpText, helpRow}
    {
    }
};

} // namespace prelvan::cli

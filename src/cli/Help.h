#pragma once

#include "cli/Command.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace prelvan::cli {

// An entry of a section of the help: a paragraph, or a label ("0") with its text hanging after it.
struct HelpEntry {
    std::string_view label;
    std::string_view text; // lines broken where the help breaks them
};

// A part of the help that is no command's ("Files", "Exit status").
struct HelpSection {
    std::string_view title;
    std::string_view afterCommand; // the command it follows in the help
    std::span<const HelpEntry> entries;
};

// How options are written, said once after the synopses.
extern const std::string_view kOptionsParagraph;
std::span<const HelpSection> helpSections();

// A line of a command's help: its files and options ("-o FILE") with what they do.
struct HelpLine {
    std::string label;
    std::string_view text;
};
// The lines of the command's help, its files first, then its options in their order.
std::vector<HelpLine> helpLines(const Command& command);

// The help of the whole tool, which every command's --help prints as well.
std::string usageText();

} // namespace prelvan::cli

/*
 * Builds the plain-text help from the command table. usageText goes through commands() twice,
 * first for the synopsis lines, then for a block per command, each followed by the sections that
 * name it. In a block, helpLines turns operands and options into labelled rows, and aligned and
 * hanging set them in columns. The manual page takes its rows from helpLines too, so a change
 * there shows in both.
 */
#include "cli/Help.h"

namespace prelvan::cli {

namespace {

// Where the text of a help line starts.
constexpr std::size_t kHelpLineIndent = 22;
// Where a command's description starts after its name.
constexpr std::size_t kDescriptionIndent = 10;

// The text's lines, the first after `first`, the others after `indent` blanks.
std::string hanging(std::string_view first, std::string_view text, std::size_t indent)
{
    std::string lines(first);
    // The bound is inclusive, so an empty text still gives one line holding just `first`. For
    // "a\nb", of size 3, begin goes 0, 2, 4: two lines, then the loop stops.
    for (std::size_t begin = 0; begin <= text.size();) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        if (begin > 0)
            lines.append(indent, ' ');
        lines.append(text.substr(begin, end - begin)).push_back('\n');
        begin = end + 1;
    }
    return lines;
}

// The text after `first`, padded to `indent`; on a line of its own when `first` reaches it.
std::string aligned(std::string first, std::string_view text, std::size_t indent)
{
    // With an indent of 22, a label of 21 characters is padded by one blank, while one of 22 sends
    // the text to the next line, so label and text never touch.
    if (first.size() >= indent)
        first.append("\n").append(indent, ' ');
    else
        first.resize(indent, ' ');
    return hanging(first, text, indent);
}

std::string optionName(std::string_view name)
{
    return std::string(name.size() == 1 ? "-" : "--").append(name);
}

std::string optionLabel(const Option& option)
{
    std::string label = optionName(option.name);
    if (!option.letter.empty())
        label.append(", ").append(optionName(option.letter));
    if (option.takesValue())
        label.append(" ").append(option.placeholder);
    return label;
}

std::string commandHelp(const Command& command)
{
    std::string help = aligned(std::string(command.name), command.description, kDescriptionIndent);
    const std::vector<HelpLine> lines = helpLines(command);
    if (!lines.empty())
        help += "\n";
    for (const HelpLine& line : lines)
        help += aligned("  " + line.label, line.text, kHelpLineIndent);
    return help;
}

std::string sectionHelp(const HelpSection& section)
{
    std::string help = std::string(section.title) + ":\n";
    for (const HelpEntry& entry : section.entries) {
        const std::string label = entry.label.empty() ? "  " : "  " + std::string(entry.label) + "  ";
        help += hanging(label, entry.text, label.size());
    }
    return help;
}

} // namespace

std::vector<HelpLine> helpLines(const Command& command)
{
    std::vector<HelpLine> lines;
    for (const Operand& operand : command.operands)
        lines.push_back({std::string(operand.name), operand.help});
    for (const Option* option : command.options) {
        // Skipping the row also skips the option's own help text, so the option before it has to
        // tell both.
        if (option->row == HelpRow::ToldAbove)
            continue;
        // The option joins the last row pushed, and its help text is not shown. As the very first
        // row it has nothing to join and gets its own.
        if (option->row == HelpRow::SharedAbove && !lines.empty())
            lines.back().label += ", " + optionLabel(*option);
        else
            lines.push_back({optionLabel(*option), option->help});
    }
    return lines;
}

std::string usageText()
{
    std::string usage = "Usage:\n";
    for (const Command* command : commands()) {
        // The synopsis's later lines hang under its first: for "send" the start is 19 characters
        // wide. A command without a synopsis gets no trailing blank.
        const std::string start =
            "  prelvan-cli " + std::string(command->name) + (command->synopsis.empty() ? "" : " ");
        usage += hanging(start, command->synopsis, start.size());
    }
    usage += "  prelvan-cli --help | --version\n";

    // Each part ends with its own line end, so the single "\n" put between parts leaves exactly
    // one blank line.
    std::vector<std::string> parts{usage, std::string(kOptionsParagraph) + "\n"};
    for (const Command* command : commands()) {
        parts.push_back(commandHelp(*command));
        for (const HelpSection& section : helpSections())
            if (section.afterCommand == command->name)
                parts.push_back(sectionHelp(section));
    }
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : "\n") + part;
    return text;
}

} // namespace prelvan::cli

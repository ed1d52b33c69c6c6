#include "cli/ManualPage.h"

#include "cli/Help.h"
#include "common/ProgramTexts.h"

namespace prelvan::cli {

namespace {

// Help text as roff: its lines filled, runs of blanks kept for the help's columns made one,
// characters that roff would read as requests or escapes written as text.
std::string roff(std::string_view text)
{
    std::string out;
    bool lineStart = true;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (c == ' ' && (lineStart || (k + 1 < text.size() && text[k + 1] == ' ')))
            continue;
        if (lineStart && (c == '.' || c == '\''))
            out += "\\&";
        lineStart = c == '\n';
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    return out;
}

std::string upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// A labelled paragraph: the label in bold, the text indented under it.
std::string tagged(std::string_view label, std::string_view text)
{
    return ".TP\n.B " + roff(label) + "\n" + roff(text) + "\n";
}

std::string commandPage(const Command& command)
{
    std::string page = ".SS " + roff(command.name) + "\n" + roff(command.description) + "\n";
    for (const HelpLine& line : helpLines(command))
        page += tagged(line.label, line.text);
    return page;
}

} // namespace

std::string manualPage()
{
    std::string page = ".TH PRELVAN\\-CLI 1 \"\" \"prelvan\\-cli (" + std::string(kProgramTitle) +
                       ")\" \"User Commands\"\n"
                       // Ragged right and unbroken words: option names stay whole.
                       ".ad l\n.nh\n"
                       ".SH NAME\n"
                       "prelvan\\-cli \\- process, split, plot and check CNC part programs, send and receive "
                       "them\n"
                       ".SH SYNOPSIS\n";
    for (const Command* command : commands()) {
        page += ".B prelvan\\-cli " + roff(command->name) + "\n";
        if (!command->synopsis.empty())
            page += roff(command->synopsis) + "\n";
        page += ".br\n";
    }
    page += ".B prelvan\\-cli\n\\-\\-help | \\-\\-version\n"
            ".SH DESCRIPTION\n" +
            roff(kOptionsParagraph) + "\n.SH COMMANDS\n";
    for (const Command* command : commands())
        page += commandPage(*command);
    for (const HelpSection& section : helpSections()) {
        page += ".SH \"" + upper(section.title) + "\"\n";
        for (const HelpEntry& entry : section.entries)
            page += entry.label.empty() ? ".PP\n" + roff(entry.text) + "\n" : tagged(entry.label, entry.text);
    }
    return page;
}

} // namespace prelvan::cli

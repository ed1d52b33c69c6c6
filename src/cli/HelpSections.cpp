/*
 * Holds the parts of the help that belong to no single command: how options are written, and the
 * sections on files, profiles, transfers and exit status. Each section names the command it comes
 * after and points at its own table of entries. All of it is constant data that lives as long as
 * the program, so the views and spans handed out stay valid. The line breaks inside the texts are
 * part of them and are set by hand.
 */
#include "cli/Help.h"

namespace prelvan::cli {

// The header declares this constant extern; without that declaration a const at namespace scope
// would be private to this file and the other users would not link.
const std::string_view kOptionsParagraph =
    "Options take their value as \"--size 7\" or \"--size=7\", \"-o FILE\" or \"-oFILE\"; \"--\" ends the\n"
    "options, so a file named \"-x\" can be given after it.";

namespace {

// An empty label makes the entry a plain paragraph. The array still has to be one, as a section
// takes a span of entries.
const HelpEntry kFiles[] = {
    {"", "An existing regular file (-o FILE, a part file) is replaced only by a complete one: the\n"
         "bytes go to a temporary file in the same folder, which is then renamed over it; it keeps\n"
         "its permissions. A symbolic link is followed and the file it names is replaced. A target\n"
         "that is not a regular file (a FIFO, a device such as /dev/null) is written into directly,\n"
         "as shell redirection would. A read-only file is refused, for root as well. Part files of\n"
         "the same numbers are replaced; higher-numbered files of an earlier, longer run are left\n"
         "alone. A split whose INPUT (or standard input redirected from a file) is one of the part\n"
         "files it would write is refused.\n"
         "Stopped by SIGINT, SIGTERM or SIGHUP, a command removes its temporary files and ends with\n"
         "the signal's status (128 + the signal); the temporary files of a killed command are removed\n"
         "by the next write to the same file.\n"
         "A text larger than a quarter of the memory the process may use is refused with its size."}};

// The keys are written out by hand here, so a key added to the profiles or renamed there has to be
// changed in this list too.
const HelpEntry kProfiles[] = {
    {"", "Named sets of all the settings above, kept in $XDG_CONFIG_HOME/Prelvan/machines.ini\n"
         "(~/.config/Prelvan/machines.ini), which the window writes too: \"[name]\" lines, then\n"
         "\"key = value\" lines named as the options above: port, baud, data-bits, parity, stop-bits,\n"
         "flow, eol, leader, leader-text, trailer, trailer-text, start, line-delay, after-percent\n"
         "(yes or no), end, idle. A damaged or unknown entry is reported on standard error and\n"
         "skipped."}};

// The exit statuses named here are told again under "Exit status"; the two texts have to agree.
const HelpEntry kTransfers[] = {
    {"", "A port that cannot be opened (missing, busy, no permission) or that refuses a setting\n"
         "ends the command with the system's reason (exit 2). A port that goes away during a\n"
         "transfer ends it with how many lines went out or came in (exit 1). A stop (SIGINT,\n"
         "SIGTERM, SIGHUP) ends the transfer, closes the port with its settings put back and exits\n"
         "with 128 + the signal; a second signal ends it at once."}};

// Here the label is the status and the text hangs after it, one entry for each value from 0 to 3.
// Figures such as the ten characters and the first 20 warnings are plain words, not tied to the
// code that applies them, so a change there needs one here.
const HelpEntry kExitStatus[] = {
    {"0", "done (\"send\": every byte went out; \"receive\": a program came in to its end mark); a\n"
          "conversion that cut a number's digits to ten characters or met incremental coordinates\n"
          "(G91, and the G90 after it) says so on standard error (\"line N: ...\", the first 20,\n"
          "then a count)"},
    {"1", "refused (\" Обработка не задана \", \" В поле редактирования пусто \", split of an empty\n"
          "INPUT), a number that cannot be read (the message names the input line), the output\n"
          "could not be written (the message gives the system's reason), or not enough memory;\n"
          "nothing is written in these cases, except that a split keeps the parts written before\n"
          "the one that failed; \"check\" and \"process --check\": the paths differ; \"check\": the\n"
          "report could not be written; \"send\" and \"receive\": a transfer fault (the port gone,\n"
          "the reception ended before its end mark), a byte that 7 data bits cannot carry"},
    {"2", "usage error: unknown option or conversion, a missing required option, a part size that\n"
          "is not a whole number or is out of range, unreadable INPUT or standard input, a\n"
          "dialect that the text cannot tell; a port that cannot be opened or set up, an unknown\n"
          "profile; \"check\" and \"process --check\": the check cannot run"},
    {"3", "\"check\" and \"process --check\": the paths agree, but the source has findings of its\n"
          "own, so the path is not verified"},
};

// The second field must match a command's name. Three sections follow "ports", so their order in
// this table is what tells them apart.
const HelpSection kSections[] = {
    {"Files", "split", kFiles},
    {"Profiles", "ports", kProfiles},
    {"Transfers", "ports", kTransfers},
    {"Exit status", "ports", kExitStatus},
};

} // namespace

std::span<const HelpSection> helpSections()
{
    // The array turns into a span with its length, so a new section needs only a row in the table.
    return kSections;
}

} // namespace prelvan::cli

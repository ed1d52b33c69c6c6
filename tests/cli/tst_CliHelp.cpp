#include "CliRunner.h"
#include "cli/Command.h"
#include "cli/Help.h"
#include "cli/ManualPage.h"

#include <QtTest>

#include <set>

using namespace prelvan::cli;

namespace {

std::string dashed(std::string_view name)
{
    return std::string(name.size() == 1 ? "-" : "--").append(name);
}

// Whether `text` names the option `name` ("--to", not the start of "--tolerance").
bool mentions(std::string_view text, std::string_view name)
{
    for (std::size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
        const std::size_t end = at + name.size();
        const bool wordEnds = end == text.size() || !(std::isalnum(static_cast<unsigned char>(text[end])) ||
                                                      text[end] == '-' || text[end] == '\\');
        if (wordEnds)
            return true;
    }
    return false;
}

// The command's part of the help: its description and the lines of its files and options.
std::string_view helpOf(std::string_view help, std::string_view command)
{
    const std::size_t begin = help.find("\n\n" + std::string(command) + " ");
    if (begin == std::string_view::npos)
        return {};
    std::size_t end = help.find("\n\n", begin + 2);
    if (end != std::string_view::npos && help.substr(end + 2, 2) == "  ")
        end = help.find("\n\n", end + 2);
    return help.substr(begin, end - begin);
}

// The synopsis lines of the command in the help's usage.
std::string_view synopsisOf(std::string_view help, std::string_view command)
{
    const std::size_t begin = help.find("  prelvan-cli " + std::string(command));
    const std::size_t end = help.find("\n  prelvan-cli ", begin + 1);
    return begin == std::string_view::npos ? std::string_view() : help.substr(begin, end - begin);
}

// The command's section of the manual page, up to the next section.
std::string_view manualOf(std::string_view page, std::string_view command)
{
    const std::size_t begin = page.find(".SS " + std::string(command) + "\n");
    if (begin == std::string_view::npos)
        return {};
    const std::size_t next = page.find("\n.S", begin + 1);
    return page.substr(begin, next - begin);
}

bool toldBy(const Option* option, const Command& command)
{
    for (const Option* own : command.options)
        if (own == option)
            return true;
    return false;
}

} // namespace

class tst_CliHelp : public QObject {
    Q_OBJECT
private slots:
    // The help, the synopsis and the manual page of each command name every option it takes.
    void everyOptionIsTold()
    {
        const std::string help = usageText();
        const std::string page = manualPage();
        for (const Command* command : commands()) {
            const std::string_view own = helpOf(help, command->name);
            const std::string_view synopsis = synopsisOf(help, command->name);
            const std::string_view manual = manualOf(page, command->name);
            QVERIFY2(!own.empty() && !synopsis.empty() && !manual.empty(), command->name.data());
            for (const Option* option : command->options) {
                const std::string name = dashed(option->name);
                std::string roffName;
                for (const char c : name)
                    roffName += c == '-' ? "\\-" : std::string(1, c);
                const std::string where = std::string(command->name) + " " + name;
                QVERIFY2(mentions(own, name), where.c_str());
                QVERIFY2(mentions(synopsis, name), where.c_str());
                QVERIFY2(mentions(manual, roffName), where.c_str());
            }
            // What a command takes without telling it is told by another command.
            for (const Option* option : command->optionsToldElsewhere) {
                bool told = false;
                for (const Command* other : commands())
                    told = told || (other != command && toldBy(option, *other));
                QVERIFY2(told, (std::string(command->name) + " " + dashed(option->name)).c_str());
            }
        }
    }

    // Two options of one name would leave the second unreachable.
    void optionNamesAreDistinct()
    {
        for (const Command* command : commands()) {
            std::set<std::string_view> names{"help", "h"};
            for (const auto list : {command->options, command->optionsToldElsewhere})
                for (const Option* option : list) {
                    QVERIFY2(names.insert(option->name).second, option->name.data());
                    if (!option->letter.empty())
                        QVERIFY2(names.insert(option->letter).second, option->letter.data());
                }
        }
    }

    // A command's --help is the tool's.
    void commandHelpIsTheToolsHelp()
    {
        const std::string help = usageText();
        for (const Command* command : commands()) {
            const CliResult r = runCliWith({std::string(command->name), "--help"});
            QCOMPARE(r.code, 0);
            QVERIFY2(r.out == help, command->name.data());
        }
    }

    // Help text never reaches roff as a request: a line of the page that starts with a dot is
    // one the page itself makes.
    void manualLinesAreText()
    {
        const std::string page = manualPage();
        const std::set<std::string> requests{".TH", ".SH", ".SS", ".TP", ".B", ".PP", ".br", ".ad", ".nh"};
        std::size_t begin = 0;
        while (begin < page.size()) {
            const std::size_t end = std::min(page.find('\n', begin), page.size());
            const std::string line = page.substr(begin, end - begin);
            if (!line.empty() && (line[0] == '.' || line[0] == '\''))
                QVERIFY2(requests.count(line.substr(0, line.find(' '))) == 1, line.c_str());
            begin = end + 1;
        }
        for (const HelpSection& section : helpSections())
            QVERIFY2(page.find(".SH \"" +
                               QString::fromUtf8(section.title.data(), qsizetype(section.title.size()))
                                   .toUpper()
                                   .toStdString() +
                               "\"") != std::string::npos,
                     section.title.data());
    }
};

QTEST_APPLESS_MAIN(tst_CliHelp)
#include "tst_CliHelp.moc"

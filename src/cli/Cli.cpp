#include "cli/Cli.h"

#include <ostream>

namespace prelvan::cli {

std::string usageText()
{
    return R"(Usage:
  prelvan-cli process [--conversion NAME] [--keep-spaces] [--keep-numbers] [--keep-empty]
                      [-o FILE] [INPUT]
  prelvan-cli split --size KB [--output-dir DIR] [INPUT]
  prelvan-cli --help

process   One processing run over an NC program, as the "Обработка" button makes it in a
          freshly started program: per line the blanks are removed, the N block numbers are
          renumbered from 1, the chosen conversion is applied, and empty lines are removed.
          The result starts with an empty line.

  INPUT               program file (code page 1251 bytes); standard input when absent or "-".
                      Lines end at CR LF, a lone CR or a lone LF.
  -o FILE             write the result to FILE (replaced only by a complete result);
                      standard output when absent. Every line ends with CR LF.
  --conversion NAME   none (default), pc-mayak, pc-vm, vm-mayak, mayak-vm.
  --keep-spaces       do not remove blanks           ("Пробелы" unchecked)
  --keep-numbers      do not renumber block numbers  ("Номера кадров" unchecked)
  --keep-empty        do not remove empty lines      ("Пустые строки" unchecked)

split     Cuts an NC program into part files DIR/1.txt, DIR/2.txt ... as the split window's
          "Обработка" does. A part is closed once the characters in it (line breaks not
          counted) exceed KB x 955; a line longer than that makes a part of its own. Every
          line ends with CR LF. Existing part files are replaced, higher-numbered files of an
          earlier run are left alone.

  INPUT               program file (code page 1251 bytes); standard input when absent or "-".
  --size KB           part size: a whole number from 0 to 2248673 (required).
  --output-dir DIR    folder for the part files (must exist); the current folder when absent.

Exit status:
  0  done; a conversion that cut a number's digits to ten characters or read a comment's
     words as the block's says so on standard error ("line N: ...", the first 20, then a count)
  1  refused (" Обработка не задана ", " В поле редактирования пусто ", split of an empty
     INPUT), a number that cannot be read (the message names the input line), or the output
     could not be written; nothing is written in these cases, except that a split keeps the
     parts written before the one that failed
  2  usage error: unknown option or conversion, a part size that is not a whole number or is
     out of range, unreadable INPUT
)";
}

int usageError(Streams io, const std::string& command, const std::string& message)
{
    io.err << "prelvan-cli " << command << ": " << message << "\nTry 'prelvan-cli --help'.\n";
    return kExitUsage;
}

int runCli(const std::vector<std::string>& args, Streams io)
{
    if (args.empty()) {
        io.err << usageText();
        return kExitUsage;
    }
    const std::string& command = args.front();
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "--help" || command == "-h" || command == "help") {
        io.out << usageText();
        return kExitOk;
    }
    if (command == "process")
        return runProcess(rest, io);
    if (command == "split")
        return runSplit(rest, io);
    io.err << "prelvan-cli: unknown command '" << command << "'\nTry 'prelvan-cli --help'.\n";
    return kExitUsage;
}

} // namespace prelvan::cli

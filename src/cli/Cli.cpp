#include "cli/Cli.h"

#include <ostream>

namespace prelvan::cli {

std::string usageText()
{
    return R"(Usage:
  prelvan-cli process [--conversion NAME] [--keep-spaces] [--keep-numbers] [--keep-empty]
                      [-o FILE] [INPUT]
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

Exit status:
  0  done
  1  refused (" Обработка не задана ", " В поле редактирования пусто "), a number that
     cannot be read (the message names the input line), or the output could not be written;
     nothing is written in these cases
  2  usage error: unknown option or conversion, unreadable INPUT
)";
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
    io.err << "prelvan-cli: unknown command '" << command << "'\nTry 'prelvan-cli --help'.\n";
    return kExitUsage;
}

} // namespace prelvan::cli

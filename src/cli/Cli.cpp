#include "cli/Cli.h"

#include "common/ProgramTexts.h"

#include <ostream>

namespace prelvan::cli {

namespace {

struct Command {
    std::string_view name;
    CommandEntry run;
};

const Command kCommands[] = {
    {"process", runProcess}, {"split", runSplit},     {"plot", runPlot},   {"check", runCheck},
    {"send", runSend},       {"receive", runReceive}, {"ports", runPorts},
};

} // namespace

std::string usageText()
{
    return R"usage(Usage:
  prelvan-cli process [--conversion NAME [--check [--tolerance T]]] [--keep-spaces] [--keep-numbers]
                      [--keep-empty] [-o FILE] [INPUT]
  prelvan-cli split --size KB --output-dir DIR [INPUT]
  prelvan-cli plot [--dialect pc|vm|mayak|auto] [-o FILE.svg] [INPUT]
  prelvan-cli check [--from DIALECT] [--to DIALECT] [--tolerance T] SOURCE CONVERTED
  prelvan-cli send [--profile NAME] [--port DEVICE] [--baud N] [--data-bits 7|8]
                   [--parity none|even|odd] [--stop-bits 1|2] [--flow none|xonxoff|rtscts]
                   [--eol crlf|lf|cr|crcrlf] [--leader N] [--trailer N] [--start now|xon|DELAY_MS]
                   [--line-delay MS] [--quiet] [INPUT]
  prelvan-cli receive [the port options of send] [--after-percent] [--end percent|m30|idle]
                      [--idle SECONDS] [--quiet] -o FILE
  prelvan-cli ports
  prelvan-cli --help | --version

Options take their value as "--size 7" or "--size=7", "-o FILE" or "-oFILE"; "--" ends the
options, so a file named "-x" can be given after it.

process   One processing run over an NC program, as the "Обработка" button makes it in a
          freshly started program: per line the blanks are removed, the N block numbers are
          renumbered from 1, the chosen conversion is applied, and empty lines are removed.
          The result starts with an empty line.

  INPUT               program file (code page 1251 bytes); standard input when absent or "-".
                      Lines end at CR LF, a lone CR or a lone LF.
  -o FILE             write the result to FILE; standard output when absent. Every line ends
                      with CR LF. See "Files" below.
  --conversion NAME   none (default), pc-mayak, pc-vm, vm-mayak, mayak-vm. A warning
                      says so when INPUT reads as another dialect than the conversion's
                      source ("the program reads as MAYAK, the conversion expects PC").
  --keep-spaces       do not remove blanks           ("Пробелы" unchecked)
  --keep-numbers      do not renumber block numbers  ("Номера кадров" unchecked)
  --keep-empty        do not remove empty lines      ("Пустые строки" unchecked)
  --check             after the run, check that the result keeps the input's toolpath and
                      report as "check" does, on standard error; the result is written all
                      the same, and the exit status is the check's (see below).
  --tolerance T       with --check: as for "check" below.

split     Cuts an NC program into part files DIR/1.txt, DIR/2.txt ... as the split window's
          "Обработка" does. A part is closed once the characters in it (line breaks not
          counted) exceed KB x 955; a line longer than that makes a part of its own. Every
          line ends with CR LF.

  INPUT               program file (code page 1251 bytes); standard input when absent or "-".
  --size KB           part size: a whole number from 0 to 2248673 (required).
  --output-dir DIR    folder for the part files (required; it must exist).

Files:
  An existing regular file (-o FILE, a part file) is replaced only by a complete one: the
  bytes go to a temporary file in the same folder, which is then renamed over it; it keeps
  its permissions. A symbolic link is followed and the file it names is replaced. A target
  that is not a regular file (a FIFO, a device such as /dev/null) is written into directly,
  as shell redirection would. A read-only file is refused, for root as well. Part files of
  the same numbers are replaced; higher-numbered files of an earlier, longer run are left
  alone. A split whose INPUT (or standard input redirected from a file) is one of the part
  files it would write is refused.
  Stopped by SIGINT, SIGTERM or SIGHUP, a command removes its temporary files and ends with
  the signal's status (128 + the signal); the temporary files of a killed command are removed
  by the next write to the same file.
  A text larger than a quarter of the memory the process may use is refused with its size.

plot      Draws the toolpath of an NC program as an SVG picture seen from above: rapids
          dashed, feed moves solid, arcs as arcs, fitted to the path, with a scale bar in
          the program's unit. The program is read as the machine reads it: words outside
          comments, G90/G91, arcs by I and J or by R, Z in every move. What is wrong in the
          program by itself (an arc whose end is not on its circle, a radius shorter than half
          its chord, G91, a number that cannot be read, a move that cannot be drawn for its
          values beyond the range of numbers, in VM and MAYAK a compensation block whose I and
          J do not lead where the next move goes) is listed on standard error, with its line.

  --dialect D         pc, vm (thousandths), mayak (absolute arc centres), or auto (default):
                      the dialect whose reading puts the most arc ends on their circles, VM
                      told by its whole thousandths (arcs on their circles to a thousandth,
                      or values mostly in the thousands and no "." anywhere), MAYAK also by
                      numbers written "10." where arcs fit both readings of their centres;
                      the choice is said on standard error, and a text that cannot tell (no
                      arcs that tell, no decimals) needs the option.
  -o FILE.svg         write the picture to FILE.svg; standard output when absent.

check     Compares the path that the tool follows in SOURCE (dialect --from) and in its
          conversion CONVERTED (dialect --to), piece by piece, each read as plot reads it.
          Moves that go nowhere are left out, and straight moves of one kind along one line
          are one piece. In VM and MAYAK the I and J of a compensation block (G41, G42) give
          the direction in which the next move leaves; a converted block whose I or J is 0
          or has the other sign where that move has a component (at least 0.1 % of its
          length) is a divergence too, unless the source's block is wrong in the same
          place (then it is one of the source's findings). Prints "same path" and the
          number of pieces, or the first place where they differ with what each program
          says there ("path differs at converted line 4: the compensation block gives I0
          J0, the next move (line 6) leaves towards +X"), or, when the paths agree but the
          source has findings, "path not verified: the source has N findings, the first at
          line L". Warnings: what plot finds in SOURCE.

  --from D, --to D    pc, vm, mayak or auto (default), as plot's --dialect; a detected
                      dialect is said in the report ("the source reads as PC").
  --tolerance T       largest difference per axis, in the unit (twice that for arc
                      centres); default 0.001 to vm, 0.0005 to pc or mayak.

send      Sends an NC program to the machine's controller over a serial line, byte for byte
          as it is in INPUT (code page 1251 unchanged), each line ended with --eol. The program
          is read where it lies, never copied whole. Progress goes to standard error, a line a
          second at most: line N of M, bytes, time, time left, and while the controller holds
          the send, "Пауза: станок не готов (XOFF)" - with no time-out while it does.

  INPUT               program file; standard input when absent or "-".
  --profile NAME      the settings of a machine profile (see "Profiles"); the options given
                      here override them.
  --port DEVICE       the serial device, as "ports" lists them (/dev/ttyUSB0); required
                      when no profile gives one.
  --baud N            110, 300, 600, 1200, 2400, 4800, 9600 (default), 19200, 38400,
                      57600 or 115200.
  --data-bits 7|8     default 8. With 7 a program with a byte above 0x7F is refused before
                      anything is sent, naming the line and the character.
  --parity P          none (default), even or odd.
  --stop-bits 1|2     default 1.
  --flow F            xonxoff (default): the send stops at the controller's DC3 and goes on
                      at its DC1, keeping few bytes in the system's queue; rtscts: the
                      port's hardware handshake; none.
  --eol E             the end of each line: crlf (default), lf, cr or crcrlf.
  --leader N          N NUL bytes (tape leader) before the program; --trailer N after it.
                      A profile may add a leader and a trailer text with escapes: %\x12.
  --start S           now (default); xon: wait for the controller's DC1 first; or a delay
                      in ms.
  --line-delay MS     a pause after each line, for controllers without flow control.
  --quiet             no progress lines.

receive   Takes an NC program from the controller. Waits for the first byte without a
          time-out, then stores what comes until the end mark; the text is cleaned as a
          program file: NUL leader, DC1-DC4 and other control characters removed, line ends
          made CR LF, code page 1251 kept.

  -o FILE             where the program goes, written as "process -o" writes (see "Files").
                      When the reception ends before the end mark (silence, the port gone, a
                      stop), what came goes to FILE.partial instead, never over FILE, and the
                      message names it.
  --after-percent     drop everything before the first "%".
  --end E             percent (default): the closing "%"; m30: a "%" after a line with M30 or
                      M02; idle: only the silence of --idle ends it.
  --idle SECONDS      silence after the first byte that ends the reception (default 10).

ports     Lists the serial devices the system has: /dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM*.

Profiles:
  Named sets of all the settings above, kept in $XDG_CONFIG_HOME/Prelvan/machines.ini
  (~/.config/Prelvan/machines.ini), which the window writes too: "[name]" lines, then
  "key = value" lines named as the options above: port, baud, data-bits, parity, stop-bits,
  flow, eol, leader, leader-text, trailer, trailer-text, start, line-delay, after-percent
  (yes or no), end, idle. A damaged or unknown entry is reported on standard error and
  skipped.

Transfers:
  A port that cannot be opened (missing, busy, no permission) or that refuses a setting
  ends the command with the system's reason (exit 2). A port that goes away during a
  transfer ends it with how many lines went out or came in (exit 1). A stop (SIGINT,
  SIGTERM, SIGHUP) ends the transfer, closes the port with its settings put back and exits
  with 128 + the signal; a second signal ends it at once.

Exit status:
  0  done ("send": every byte went out; "receive": a program came in to its end mark); a
     conversion that cut a number's digits to ten characters or met incremental coordinates
     (G91, and the G90 after it) says so on standard error ("line N: ...", the first 20,
     then a count)
  1  refused (" Обработка не задана ", " В поле редактирования пусто ", split of an empty
     INPUT), a number that cannot be read (the message names the input line), the output
     could not be written (the message gives the system's reason), or not enough memory;
     nothing is written in these cases, except that a split keeps the parts written before
     the one that failed; "check" and "process --check": the paths differ; "check": the
     report could not be written; "send" and "receive": a transfer fault (the port gone,
     the reception ended before its end mark), a byte that 7 data bits cannot carry
  2  usage error: unknown option or conversion, a missing required option, a part size that
     is not a whole number or is out of range, unreadable INPUT or standard input, a
     dialect that the text cannot tell; a port that cannot be opened or set up, an unknown
     profile; "check" and "process --check": the check cannot run
  3  "check" and "process --check": the paths agree, but the source has findings of its
     own, so the path is not verified
)usage";
}

int usageError(Streams io, std::string_view command, std::string_view message)
{
    io.err << "prelvan-cli" << (command.empty() ? "" : " ") << command << ": " << message
           << "\nTry 'prelvan-cli --help'.\n";
    return kExitUsage;
}

int runCli(const std::vector<std::string>& args, Streams io, void (*beforeCommand)())
{
    if (args.empty()) {
        io.err << usageText();
        return kExitUsage;
    }
    const std::string& name = args.front();
    if (name == "--help" || name == "-h" || name == "help") {
        io.out << usageText();
        return kExitOk;
    }
    if (name == "--version") {
        io.out << "prelvan-cli (" << kProgramTitle << ")\n";
        return kExitOk;
    }
    for (const Command& command : kCommands) {
        if (command.name != name)
            continue;
        if (beforeCommand != nullptr)
            beforeCommand();
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        try {
            return command.run(rest, io);
        } catch (const std::bad_alloc&) {
            io.err << "prelvan-cli " << name << ": not enough memory to hold this text\n";
            return kExitRefused;
        }
    }
    return usageError(io, "", "unknown command '" + name + "'");
}

} // namespace prelvan::cli

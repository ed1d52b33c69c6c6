/*
 * Prints the system's serial devices, one per line, on standard output. The table entry leads to
 * runPorts, which refuses positional arguments before it asks for the list.
 */
#include "cli/CliIo.h"
#include "cli/CliTexts.h"
#include "cli/CommandLine.h"
#include "transfer/SerialPort.h"

#include <ostream>

namespace prelvan::cli {

const Command kPortsCommand{
    "ports", runPorts, "", "Lists the serial devices the system has: /dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM*.",
    {},      {},
};

int runPorts(const std::vector<std::string>& args, Streams io)
{
    CommandLine line(kPortsCommand);
    if (const auto ended = line.parse(args, io))
        return *ended;
    if (!line.positionals().empty())
        return line.usageError(io, "ports takes no arguments");
    const std::vector<std::string> ports = transfer::listSerialPorts();
    // Finding no port is not a failure: the message goes to standard error, the list stays empty,
    // and the status is still that of the write.
    if (ports.empty())
        io.err << "prelvan-cli: " << kNoSerialPortsText << "\n";
    std::string list;
    for (const std::string& port : ports)
        list += port + "\n";
    return writeOutput("", list, io) ? kExitOk : kExitRefused;
}

} // namespace prelvan::cli

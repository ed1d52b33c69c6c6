#include "cli/CliIo.h"
#include "cli/CliTexts.h"
#include "cli/CommandLine.h"
#include "transfer/SerialPort.h"

#include <ostream>

namespace prelvan::cli {

int runPorts(const std::vector<std::string>& args, Streams io)
{
    CommandLine line("ports");
    if (const auto ended = line.parse(args, io))
        return *ended;
    if (!line.positionals().empty())
        return line.usageError(io, "ports takes no arguments");
    const std::vector<std::string> ports = transfer::listSerialPorts();
    if (ports.empty())
        io.err << "prelvan-cli: " << kNoSerialPortsText << "\n";
    std::string list;
    for (const std::string& port : ports)
        list += port + "\n";
    return writeOutput("", list, io) ? kExitOk : kExitRefused;
}

} // namespace prelvan::cli

#include "cli/Cli.h"
#include "files/StopSignals.h"

#include <cstdio>
#include <iostream>

int main(int argc, char** argv)
{
    prelvan::ignoreBrokenPipes();
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    // The stop handling goes before any thread starts, and only where a command runs.
    return prelvan::cli::runCli(args, {std::cin, std::cout, std::cerr, true},
                                &prelvan::handleStopAndPipeSignals);
}

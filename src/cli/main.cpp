#include "cli/Cli.h"
#include "files/PathBytes.h"
#include "files/StopSignals.h"

#include <cstdio>
#include <iostream>

int main(int argc, char** argv)
{
    prelvan::ignoreBrokenPipes();
    std::ios::sync_with_stdio(false);
    prelvan::useBinaryStandardStreams();
    const std::vector<std::string> args = prelvan::programArguments(argc, argv);
    // The stop handling goes before any thread starts, and only where a command runs.
    return prelvan::cli::runCli(args, {std::cin, std::cout, std::cerr, true},
                                &prelvan::handleStopAndPipeSignals);
}

#include "cli/Cli.h"
#include "files/StopSignals.h"

#include <cstdio>
#include <iostream>

int main(int argc, char** argv)
{
    prelvan::handleStopAndPipeSignals(); // before any thread starts
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    return prelvan::cli::runCli(args, {std::cin, std::cout, std::cerr, true});
}

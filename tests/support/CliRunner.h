/*
 * Runs the command-line program inside the test's own process, with string streams as its three
 * standard streams, and returns its exit code and both outputs.
 */
#pragma once

#include "cli/Cli.h"

#include <sstream>
#include <string>
#include <vector>

// prelvan-cli run in-process on the given standard input.
struct CliResult {
    int code;
    std::string out;
    std::string err;
};

inline CliResult runCliWith(const std::vector<std::string>& args, const std::string& input = {})
{
    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = prelvan::cli::runCli(args, {in, out, err});
    return {code, out.str(), err.str()};
}

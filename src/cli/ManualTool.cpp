// Writes the manual page of prelvan-cli to the file named by its argument, for the build.
#include "cli/ManualPage.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: prelvan-cli-manpage FILE\n";
        return 2;
    }
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << prelvan::cli::manualPage();
    file.close();
    if (!file) {
        std::cerr << "prelvan-cli-manpage: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}

// What a stop does to the temporary files, without a console event (Wine delivers none to a
// program without a console): a replacement under way holds its temporary file, the stop's
// removal takes it away, and the file it was to replace stays as it was. The caller checks the
// folder once the process has ended.
//   stop-cleanup.exe TARGET
#include "cli/CliTexts.h"
#include "files/PathBytes.h"
#include "files/TemporaryFiles.h"
#include "files/TextFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> args = prelvan::programArguments(argc, argv);
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: stop-cleanup TARGET\n");
        return 2;
    }
    const prelvan::FilePath target = prelvan::pathFromBytes(args.front());
    prelvan::FileReplacement replacement;
    bool notAFile = false;
    if (const prelvan::FileResult begun = replacement.begin(target, notAFile); !begun.ok || notAFile) {
        std::fprintf(stderr, "stop-cleanup: %s\n", prelvan::cli::fileFailureText(begun).c_str());
        return 1;
    }
    if (const prelvan::FileResult written = replacement.write(std::string(1 << 20, 'G')); !written.ok) {
        std::fprintf(stderr, "stop-cleanup: %s\n", prelvan::cli::fileFailureText(written).c_str());
        return 1;
    }
    const prelvan::FilePath temporary = replacement.temporary();
    if (!std::filesystem::exists(temporary)) {
        std::fprintf(stderr, "stop-cleanup: no temporary file while the write goes on\n");
        return 1;
    }
    // A file still open is removed when the process ends, which the caller sees.
    prelvan::removeTemporariesForStop();
    std::fflush(stdout);
    std::_Exit(0); // as the stop ends the process: the replacement is never finished
}

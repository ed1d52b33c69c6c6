// Sends a program through a pseudo-terminal to a simulated controller that paces the send with
// XON/XOFF, as prelvan-cli send does (the file mapped, the send streamed), and prints the
// sender's CPU time per megabyte and its peak memory.
//   prelvan-transfer-bench FILE
// The controller runs in a child process, so the figures are the sender's alone; it checks every
// byte it received against the file's lines ended with CR LF.
#include "SimulatedController.h"

#include "cli/CliTexts.h"
#include "files/MappedText.h"
#include "files/TextFile.h"
#include "transfer/SendJob.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace prelvan;
using namespace prelvan::transfer;

namespace {

double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The controller's side: takes the whole send, pacing it, and says whether every byte came.
[[noreturn]] void control(SimulatedController& controller, std::string_view text)
{
    std::string expected = normalizeLineBreaks(text);
    if (!expected.empty() && expected.back() != '\n')
        expected += "\r\n";
    SimulatedController::Pacing pacing;
    pacing.highWater = 4096;
    pacing.lowWater = 1024;
    pacing.executedPerMs = 8192; // a controller that falls behind a pseudo-terminal now and then
    controller.startSink(expected.size(), pacing);
    controller.join(std::chrono::hours(1));
    const auto log = controller.log();
    std::fprintf(stderr, "controller: %zu bytes, %d pauses, %s\n", log.received.size(), log.pauses,
                 log.received == expected ? "every byte as sent" : "BYTES DIFFER");
    std::_Exit(log.received == expected ? 0 : 1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: prelvan-transfer-bench FILE\n");
        return 2;
    }
    MappedText text;
    if (const FileResult opened = text.open(argv[1]); !opened.ok) {
        std::fprintf(stderr, "%s\n", cli::fileFailureText(opened).c_str());
        return 2;
    }
    SimulatedController controller;
    if (!controller.ok()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 2;
    }
    const pid_t child = fork();
    if (child == 0)
        control(controller, text.bytes());

    PortSettings settings;
    settings.device = controller.port();
    settings.baud = 115200;
    settings.flow = FlowControl::XonXoff;
    SendJob job(settings, {}, text.bytes());
    int xoffPauses = 0;
    SendPause last = SendPause::None;
    job.setProgressInterval(std::chrono::seconds(1));
    job.onProgress([&](const SendProgress& p) {
        xoffPauses += p.pause == SendPause::Xoff && last != SendPause::Xoff;
        last = p.pause;
    });
    const double cpuBefore = cpuSeconds();
    const auto started = std::chrono::steady_clock::now();
    const SendResult result = job.run();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double cpu = cpuSeconds() - cpuBefore;
    int status = 0;
    waitpid(child, &status, 0);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double megabytes = double(result.progress.bytes) / (1024.0 * 1024.0);
    std::printf("%s\n", cli::sendResultText(result, settings).c_str());
    std::printf("lines %lld, %.1f MB sent in %.1f s wall (%.1f MB/s), %d XOFF pauses seen\n",
                static_cast<long long>(result.progress.line), megabytes, wall, megabytes / wall, xoffPauses);
    std::printf("sender CPU %.2f s = %.0f ms per MB; peak RSS %.1f MB (program %.1f MB, %s)\n", cpu,
                cpu * 1000 / megabytes, double(usage.ru_maxrss) / 1024.0,
                double(text.bytes().size()) / (1024.0 * 1024.0), text.isMapped() ? "mapped" : "read");
    const bool ok = result.end == SendEnd::Done && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return ok ? 0 : 1;
}

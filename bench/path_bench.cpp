// Times the toolpath model and the path check on program files.
//   prelvan-path-bench FROM SOURCE TO CONVERTED [ROUNDS]
// Prints the median wall-clock and processor time of each step over the rounds (default 5): on a
// machine shared with other work the processor time is the figure that shows the code's cost.
#include "toolpath/PathCheck.h"
#include "toolpath/Toolpath.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string readAll(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Timing {
    double wall;
    double cpu;
};

template <class F> Timing median(int rounds, F&& step)
{
    std::vector<double> wall, cpu;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = cpuSeconds();
        step();
        cpu.push_back(cpuSeconds() - cpuStart);
        wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
}

} // namespace

int main(int argc, char** argv)
{
    using namespace prelvan;
    const auto from = argc > 4 ? dialectFromName(argv[1]) : std::nullopt;
    const auto to = argc > 4 ? dialectFromName(argv[3]) : std::nullopt;
    if (!from || !to) {
        std::fprintf(stderr, "usage: prelvan-path-bench FROM SOURCE TO CONVERTED [ROUNDS]\n");
        return 2;
    }
    const int rounds = argc > 5 ? std::max(1, std::atoi(argv[5])) : 5;
    const std::string source = readAll(argv[2]);
    const std::string converted = readAll(argv[4]);

    Toolpath a, b;
    const Timing readSource = median(rounds, [&] { a = readToolpath(source, *from); });
    const Timing readConverted = median(rounds, [&] { b = readToolpath(converted, *to); });
    PathCheckResult result;
    const Timing check = median(rounds, [&] { result = checkPath(a, b, *to, defaultTolerance(*to)); });
    std::printf("model %-5s %.3f s wall, %.3f s cpu (%zu moves, %zu findings)\n", argv[1], readSource.wall,
                readSource.cpu, a.moves.size(), a.findings.size());
    std::printf("model %-5s %.3f s wall, %.3f s cpu (%zu moves)\n", argv[3], readConverted.wall,
                readConverted.cpu, b.moves.size());
    std::printf("check       %.3f s wall, %.3f s cpu (%s)\n", check.wall, check.cpu,
                result.samePath() ? "same path" : "differs");
    return 0;
}

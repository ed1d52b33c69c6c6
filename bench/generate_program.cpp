// Writes a large NC program in one dialect, the same for the same seed.
//   prelvan-generate [--dialect pc|vm|mayak] [--lines N] [--seed S] [-o FILE]
// Blocks carry blanks and N words; there are straight moves, arcs, compensation blocks, Z moves,
// comments (some in Cyrillic, code page 1251, some in lower case) and empty lines, in about the mix
// a CAM system writes.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {

enum class Dialect { Pc, Vm, Mayak };

std::string number(Dialect dialect, double value)
{
    char text[64];
    if (dialect == Dialect::Vm) {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value * 1000.0));
        return text;
    }
    std::snprintf(text, sizeof text, "%.3f", value);
    std::string s = text;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (dialect == Dialect::Pc && s.back() == '.')
        s.pop_back();
    if (s == "-0" || s == "-0.")
        s = dialect == Dialect::Mayak ? "0" : "0";
    if (dialect == Dialect::Mayak && s == "0.")
        s = "0";
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    Dialect dialect = Dialect::Pc;
    long long lines = 1000000;
    unsigned seed = 1;
    const char* output = nullptr;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--dialect") && hasValue) {
            const char* d = argv[++i];
            dialect = !std::strcmp(d, "vm")      ? Dialect::Vm
                      : !std::strcmp(d, "mayak") ? Dialect::Mayak
                                                 : Dialect::Pc;
        } else if (!std::strcmp(argv[i], "--lines") && hasValue) {
            lines = std::atoll(argv[++i]);
        } else if (!std::strcmp(argv[i], "--seed") && hasValue) {
            seed = static_cast<unsigned>(std::atoll(argv[++i]));
        } else if (!std::strcmp(argv[i], "-o") && hasValue) {
            output = argv[++i];
        } else {
            std::fprintf(
                stderr, "usage: prelvan-generate [--dialect pc|vm|mayak] [--lines N] [--seed S] [-o FILE]\n");
            return 2;
        }
    }
    FILE* out = output ? std::fopen(output, "wb") : stdout;
    if (!out) {
        std::perror(output);
        return 1;
    }

    std::mt19937 random(seed);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };

    double x = 0, y = 0;
    long long block = 10;
    std::string line;
    const char* comment1251 = "(\xCA\xCE\xCD\xD2\xD3\xD0 1)"; // "(КОНТУР 1)" in code page 1251
    for (long long i = 0; i < lines; ++i) {
        line.clear();
        if (i == 0) {
            line = "%";
        } else if (chance(3)) {
            line = "";
        } else if (chance(3)) {
            const int which = static_cast<int>(random() % 3);
            line = which == 0 ? "(TOOL 1 D10)" : which == 1 ? "(finish pass)" : comment1251;
        } else {
            line = "N" + std::to_string(block) + " ";
            block += 10;
            const int kind = static_cast<int>(random() % 100);
            if (kind < 4) {
                line += (chance(50) ? "G41" : "G42");
                line += " G1 X" + number(dialect, x) + " Y" + number(dialect, y) + " F300";
            } else if (kind < 24) {
                const double i0 = uniform(-20, 20), j0 = uniform(-20, 20);
                x += uniform(-40, 40);
                y += uniform(-40, 40);
                line += (chance(50) ? "G2" : "G3");
                line += " X" + number(dialect, x) + " Y" + number(dialect, y);
                const double ci = dialect == Dialect::Mayak ? x + i0 : i0;
                const double cj = dialect == Dialect::Mayak ? y + j0 : j0;
                line += " I" + number(dialect, ci) + " J" + number(dialect, cj);
            } else if (kind < 30) {
                line += "G1 Z" + number(dialect, uniform(-10, 5)) + " F100";
            } else {
                x += uniform(-50, 50);
                y += uniform(-50, 50);
                line += "G1 X" + number(dialect, x) + " Y" + number(dialect, y);
                if (chance(20))
                    line += " F" + std::to_string(100 + random() % 900);
            }
        }
        line += "\r\n";
        std::fwrite(line.data(), 1, line.size(), out);
    }
    if (out != stdout)
        std::fclose(out);
    return 0;
}

// Writes a large NC program in one dialect, the same for the same seed.
//   prelvan-generate [--dialect pc|vm|mayak] [--lines N] [--seed S] [--arcs PCT]
//                    [--compensation PCT] [--words N] [-o FILE]
// Blocks carry blanks and N words; there are straight moves, arcs, compensation blocks, Z moves,
// comments (some in Cyrillic, code page 1251, some in lower case) and empty lines, in about the mix
// a CAM system writes. --arcs and --compensation set the share of arc and compensation blocks among
// the blocks (20 and 4 by default); --words N fills every block up to N words with F, Z and M
// words (0, the default, adds none). The defaults write the same programs as before the settings
// existed, so figures taken on them stay comparable.
#include <algorithm>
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
    int arcs = 20;
    int compensation = 4;
    int words = 0;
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
        } else if (!std::strcmp(argv[i], "--arcs") && hasValue) {
            arcs = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--compensation") && hasValue) {
            compensation = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--words") && hasValue) {
            words = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "-o") && hasValue) {
            output = argv[++i];
        } else {
            std::fprintf(
                stderr,
                "usage: prelvan-generate [--dialect pc|vm|mayak] [--lines N] [--seed S] [--arcs PCT]\n"
                "                        [--compensation PCT] [--words N] [-o FILE]\n");
            return 2;
        }
    }
    // Six in a hundred blocks are Z moves; the rest of the shares are straight moves.
    if (arcs < 0 || compensation < 0 || arcs + compensation > 94 || words < 0 || words > 20) {
        std::fprintf(stderr,
                     "prelvan-generate: --arcs and --compensation must be shares from 0 with a sum up to 94,"
                     " --words from 0 to 20\n");
        return 2;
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
            if (kind < compensation) {
                line += (chance(50) ? "G41" : "G42");
                line += " G1 X" + number(dialect, x) + " Y" + number(dialect, y) + " F300";
            } else if (kind < compensation + arcs) {
                const double i0 = uniform(-20, 20), j0 = uniform(-20, 20);
                x += uniform(-40, 40);
                y += uniform(-40, 40);
                line += (chance(50) ? "G2" : "G3");
                line += " X" + number(dialect, x) + " Y" + number(dialect, y);
                const double ci = dialect == Dialect::Mayak ? x + i0 : i0;
                const double cj = dialect == Dialect::Mayak ? y + j0 : j0;
                line += " I" + number(dialect, ci) + " J" + number(dialect, cj);
            } else if (kind < compensation + arcs + 6) {
                line += "G1 Z" + number(dialect, uniform(-10, 5)) + " F100";
            } else {
                x += uniform(-50, 50);
                y += uniform(-50, 50);
                line += "G1 X" + number(dialect, x) + " Y" + number(dialect, y);
                if (chance(20))
                    line += " F" + std::to_string(100 + random() % 900);
            }
            // Words are separated by one blank each.
            int count = static_cast<int>(std::count(line.begin(), line.end(), ' ')) + 1;
            for (int extra = 0; count < words; ++count, extra = (extra + 1) % 3) {
                if (extra == 0 && line.find('F') == std::string::npos)
                    line += " F" + std::to_string(100 + random() % 900);
                else if (extra == 1 && line.find('Z') == std::string::npos)
                    line += " Z" + number(dialect, uniform(-10, 5));
                else
                    line += " M" + std::to_string(random() % 10);
            }
        }
        line += "\r\n";
        std::fwrite(line.data(), 1, line.size(), out);
    }
    if (out != stdout)
        std::fclose(out);
    return 0;
}

// The share of programs whose path a conversion keeps, as the path check reads it.
//   prelvan-kept-share --conversion NAME [--examples N] [--whole] FILE...
//   prelvan-kept-share --conversion NAME --random N [--lines L] [--seed S] [--examples N]
//                      [--no-comments] [--no-compensation] [--no-radius]
// Each program goes through a processing run as "process --conversion NAME" makes it, and its
// result is checked against it with the target's tolerance. With --random, N programs of L lines
// (30 by default) are made up as people write them by hand: words in any order, comments with
// letters and numbers in them (some not closed), arcs by I and J and by R, compensation blocks with
// one axis, none or a Z, Z moves, F and M words; --no-comments, --no-compensation and --no-radius
// leave a kind out (its blocks become I/J arcs or straight moves). Prints the share kept, and the
// divergences by the kind of block where they start, with the first examples of each kind.
#include "cli/CliTexts.h"
#include "processing/ProcessingRun.h"
#include "toolpath/PathCheck.h"
#include "toolpath/Toolpath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace prelvan;

struct NoDisplay : ProcessingDisplay {
    void setTotalLines(int64_t) override {}
    void setProcessedLine(int64_t) override {}
    void setProgress(int32_t) override {}
};

std::string readAll(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\r' || text[k] == '\n') {
            if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n')
                ++k;
            lines.push_back(line);
            line.clear();
        } else {
            line += text[k];
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// A program as a person writes it, in one dialect.
class HandWritten {
public:
    // What the programs may hold beyond straight moves, I/J arcs and Z moves.
    struct Features {
        bool comments = true;
        bool compensation = true;
        bool radius = true;
    };

    HandWritten(Dialect dialect, unsigned seed, Features features)
        : dialect_(dialect), random_(seed), features_(features)
    {
    }

    std::string program(int lines)
    {
        x_ = y_ = 0;
        std::string text = "%\n";
        for (int k = 0; k < lines; ++k)
            text += block() + "\n";
        return text + "M30\n%\n";
    }

private:
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random_); }
    bool chance(int percent) { return static_cast<int>(random_() % 100) < percent; }

    std::string number(double v) const
    {
        char text[64];
        if (dialect_ == Dialect::Vm) {
            std::snprintf(text, sizeof text, "%lld", std::llround(v * 1000.0)); // v is a written value
            return text;
        }
        std::snprintf(text, sizeof text, "%.3f", v);
        std::string s = text;
        while (s.back() == '0')
            s.pop_back();
        if (s == "-0." || s == "0.")
            return "0";
        if (dialect_ == Dialect::Pc && s.back() == '.')
            s.pop_back();
        return s;
    }
    // A value as the program will read it back.
    double written(double v) const
    {
        return dialect_ == Dialect::Vm ? std::trunc(v * 1000.0) / 1000.0 : std::round(v * 1000.0) / 1000.0;
    }

    // "X12.5", "F250": built without a string sum, which GCC 12 warns of wrongly when inlined.
    std::string word(char letter, double value) const
    {
        std::string text(1, letter);
        text += number(value);
        return text;
    }
    static std::string feedOrMisc(char letter, unsigned long value)
    {
        std::string text(1, letter);
        text += std::to_string(value);
        return text;
    }

    std::string comment()
    {
        static const char* const texts[] = {"(X0 = PART EDGE", "(G42 HERE",   "(DIA 20.0 END MILL - NO COMP",
                                            "(Z-5 F200",       "(Y5 = CLAMP", "(I5 J0 G3",
                                            "(50% FEED",       "(TOOL 1 D10", "(finish pass"};
        std::string text = texts[random_() % (sizeof texts / sizeof *texts)];
        return chance(80) ? text + ")" : text;
    }

    // The words of a block in some order, a comment perhaps among them.
    std::string join(std::vector<std::string> words)
    {
        if (chance(30))
            std::shuffle(words.begin() + 1, words.end(), random_); // the G word stays first
        if (chance(15) && features_.comments) {
            std::string c = comment();
            if (c.back() == ')')
                words.insert(words.begin() + static_cast<long>(random_() % (words.size() + 1)), c);
            else
                words.push_back(c);
        }
        std::string text;
        for (const std::string& w : words)
            text += (text.empty() ? "" : " ") + w;
        return text;
    }

    std::string block()
    {
        const int kind = static_cast<int>(random_() % 100);
        if (kind < 8 && features_.comments)
            return comment();
        if (kind < 14)
            return join({"G1", word('Z', uniform(-10, 5)), feedOrMisc('F', 100 + random_() % 400)});
        if (kind < 24 && features_.compensation) { // compensation block in its forms
            std::vector<std::string> words{chance(50) ? "G41" : "G42"};
            if (chance(60))
                words.push_back(chance(50) ? "G1" : "G0");
            const int form = static_cast<int>(random_() % 4);
            if (form == 0 || form == 1) {
                x_ = written(x_ + uniform(-20, 20));
                words.push_back(word('X', x_));
            }
            if (form == 0 || form == 2) {
                y_ = written(y_ + uniform(-20, 20));
                words.push_back(word('Y', y_));
            }
            if (chance(20))
                words.push_back(word('Z', uniform(-5, 0)));
            return join(words);
        }
        if (kind < 56) { // arcs on their circles, by I and J or by R
            const bool byRadius = kind >= 44 && features_.radius;
            const double r = uniform(1, 30);
            const double a = uniform(0, 6.283185307179586);
            const double turn = uniform(0.2, byRadius ? 3.0 : 6.0);
            const bool ccw = chance(50);
            const double cx = x_ - r * std::cos(a), cy = y_ - r * std::sin(a);
            const double b = a + (ccw ? turn : -turn);
            const double ex = written(cx + r * std::cos(b)), ey = written(cy + r * std::sin(b));
            std::vector<std::string> words{ccw ? "G3" : "G2", word('X', ex), word('Y', ey)};
            if (byRadius) {
                const double radius = turn > 3.14159 ? -r : r;
                words.push_back(word('R', radius));
            } else {
                words.push_back(word('I', dialect_ == Dialect::Mayak ? cx : cx - x_));
                words.push_back(word('J', dialect_ == Dialect::Mayak ? cy : cy - y_));
            }
            if (chance(20))
                words.push_back(feedOrMisc('F', 100 + random_() % 400));
            x_ = ex;
            y_ = ey;
            return join(words);
        }
        std::vector<std::string> words{chance(15) ? "G0" : "G1"};
        const int axes = static_cast<int>(random_() % 4);
        if (axes != 1) {
            x_ = written(x_ + uniform(-50, 50));
            words.push_back(word('X', x_));
        }
        if (axes != 2) {
            y_ = written(y_ + uniform(-50, 50));
            words.push_back(word('Y', y_));
        }
        if (chance(15))
            words.push_back(feedOrMisc('M', random_() % 10));
        return join(words);
    }

    Dialect dialect_;
    std::mt19937 random_;
    Features features_;
    double x_ = 0, y_ = 0;
};

// The kind of block where a divergence starts: what stands in the source from the last move the
// programs agree on (whose block sets what the next one is read against) to the first they do not.
std::string kindOf(const std::vector<std::string>& lines, const Toolpath& source, const Divergence& d)
{
    const int last = d.sourceLine > 0 ? d.sourceLine : static_cast<int>(lines.size());
    const int first = d.sourceMove > 0 && d.sourceMove <= source.moves.size()
                          ? source.moves[d.sourceMove - 1].line
                          : (d.sourceMove > 0 ? last : 1);
    // the block after it too: a piece runs on over straight moves along one line
    auto any = [&](const char* text) {
        for (int k = first; k <= last + 1 && k <= static_cast<int>(lines.size()); ++k)
            if (lines[k - 1].find(text) != std::string::npos)
                return true;
        return false;
    };
    const std::string at = d.sourceLine > 0 ? lines[d.sourceLine - 1] : "";
    if (any("("))
        return "a comment before or on the block";
    if (any("G41") || any("G42") || (d.convertedPiece && d.convertedPiece->compensation))
        return "a compensation block";
    if (at.find('R') != std::string::npos)
        return "an R arc";
    if (at.find('Z') != std::string::npos)
        return "a block with Z";
    for (int k = 1; k < first && k <= static_cast<int>(lines.size()); ++k)
        if (lines[k - 1].find('(') != std::string::npos)
            return "a comment earlier on (state carried from it)";
    if (d.sourceLine == 0 || d.convertedLine == 0)
        return "one program ends first";
    return "other";
}

} // namespace

int main(int argc, char** argv)
{
    std::optional<ConversionKind> conversion;
    int randomPrograms = 0;
    int lines = 30;
    unsigned seed = 1;
    std::size_t examples = 2;
    bool whole = false; // examples show both programs whole
    HandWritten::Features features;
    std::vector<const char*> files;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--conversion") && hasValue)
            conversion = conversionKindFromName(argv[++i]);
        else if (!std::strcmp(argv[i], "--random") && hasValue)
            randomPrograms = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--lines") && hasValue)
            lines = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--seed") && hasValue)
            seed = static_cast<unsigned>(std::atoll(argv[++i]));
        else if (!std::strcmp(argv[i], "--no-comments"))
            features.comments = false;
        else if (!std::strcmp(argv[i], "--no-compensation"))
            features.compensation = false;
        else if (!std::strcmp(argv[i], "--no-radius"))
            features.radius = false;
        else if (!std::strcmp(argv[i], "--whole"))
            whole = true;
        else if (!std::strcmp(argv[i], "--examples") && hasValue)
            examples = static_cast<std::size_t>(std::atoi(argv[++i]));
        else
            files.push_back(argv[i]);
    }
    const auto dialects = conversion ? conversionDialects(*conversion) : std::nullopt;
    if (!dialects) {
        std::fprintf(stderr, "usage: prelvan-kept-share --conversion pc-mayak|pc-vm|vm-mayak|mayak-vm "
                             "(--random N [--lines L] [--seed S] | FILE...) [--examples N]\n");
        return 2;
    }

    HandWritten writer(dialects->from, seed, features);
    const int total = randomPrograms > 0 ? randomPrograms : static_cast<int>(files.size());
    int kept = 0, refused = 0;
    std::map<std::string, std::vector<std::string>> kinds;
    for (int p = 0; p < total; ++p) {
        const std::string program = randomPrograms > 0 ? writer.program(lines) : readAll(files[p]);
        ProcessingOptions options;
        options.conversion = *conversion;
        ConversionState state;
        NoDisplay display;
        std::string converted;
        try {
            converted = ProcessingRun(options, state, display).run(program).text;
        } catch (const ProcessingFailed& failure) {
            ++refused;
            kinds["refused by the run"].push_back("line " + std::to_string(failure.lineNumber()) + ": " +
                                                  failure.what());
            continue;
        }
        const Toolpath source = readToolpath(program, dialects->from);
        const PathCheckResult result = checkPath(source, readToolpath(converted, dialects->to), dialects->to,
                                                 defaultTolerance(dialects->to));
        if (result.samePath()) {
            ++kept;
            continue;
        }
        const Divergence& d = *result.divergence;
        const std::vector<std::string> sourceLines = linesOf(program);
        const std::vector<std::string> convertedLines = linesOf(converted);
        auto lineText = [](const std::vector<std::string>& all, int32_t n) {
            return n > 0 && n <= static_cast<int32_t>(all.size()) ? all[n - 1] : std::string("(none)");
        };
        kinds[kindOf(sourceLines, source, d)].push_back(
            "source line " + std::to_string(d.sourceLine) + " '" + lineText(sourceLines, d.sourceLine) +
            "' -> '" + lineText(convertedLines, d.convertedLine) + "'\n      source:    " +
            cli::pathPieceText(d.sourcePiece) + "\n      converted: " + cli::pathPieceText(d.convertedPiece) +
            (whole ? "\n" + program + "----\n" + converted : ""));
    }
    std::printf("%s: %d of %d programs keep their path (%.1f %%)", dialectName(dialects->from).data(), kept,
                total, total > 0 ? 100.0 * kept / total : 0.0);
    std::printf(", %d refused by the run\n", refused);
    for (const auto& [kind, cases] : kinds) {
        std::printf("  %5zu  %s\n", cases.size(), kind.c_str());
        for (std::size_t k = 0; k < cases.size() && k < examples; ++k)
            std::printf("    %s\n", cases[k].c_str());
    }
    return 0;
}

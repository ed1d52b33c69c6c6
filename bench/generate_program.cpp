// Writes a large NC program in one dialect, the same for the same seed.
//   prelvan-generate [--dialect pc|vm|mayak] [--lines N] [--seed S] [--arcs PCT]
//                    [--compensation PCT] [--words N] [--comments PCT] [--word-comments PCT]
//                    [--compensation-forms PCT] [--radius PCT] [--g-digits 1|2] [--rapid PCT]
//                    [--z PCT] [--feed PCT] [--comment-length N] [--short PCT] [-o FILE]
// Blocks carry blanks and N words; there are straight moves, arcs, compensation blocks, Z moves,
// comments (some in Cyrillic, code page 1251, some in lower case) and empty lines, in about the mix
// a CAM system writes. --arcs and --compensation set the share of arc and compensation blocks among
// the blocks (20 and 4 by default); --words N fills every block up to N words with F, Z and M
// words (0, the default, adds none). --comments sets the share of comment lines (3 by default).
// The rest add what hand-written programs hold, none by default:
//   --word-comments PCT       blocks with a comment that holds letters and numbers ("(X0 = EDGE)",
//                             "(G42 HERE)"), in front of the words, between them or at the end,
//                             some not closed; comment lines hold such text in the same share
//   --compensation-forms PCT  compensation blocks written otherwise: with one axis, with none,
//                             with Z, or before an arc
//   --radius PCT              arcs given by R (on their circle; a negative R for the longer arc)
// and the shapes of other writers' programs, none by default either:
//   --g-digits 2              G words written with two digits: G00, G01, G02, G03
//   --rapid PCT               straight moves that are rapid (G0), the same share of X and Y
//   --z PCT                   straight moves that also carry a Z
//   --feed PCT                straight moves (20 by default) and arcs (none by default) with an F
//   --comment-length N        comment lines of about N characters, Cyrillic words in code page 1251
//   --short PCT               blocks with one word after the N word (X, Y, Z or F alone)
// The defaults write the same programs as before the settings existed, so figures taken on them
// stay comparable.
#include <algorithm>
#include <cmath>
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

// A text of Cyrillic letters and ASCII in UTF-8, in code page 1251.
std::string cp1251(const char* utf8)
{
    std::string out;
    for (const auto* c = reinterpret_cast<const unsigned char*>(utf8); *c; ++c) {
        if (*c < 0x80) {
            out += static_cast<char>(*c);
            continue;
        }
        const int code = ((c[0] & 0x1F) << 6) | (c[1] & 0x3F);
        ++c;
        out += static_cast<char>(code == 0x401 ? 0xA8 : code == 0x451 ? 0xB8 : code - 0x410 + 0xC0);
    }
    return out;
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
    int comments = 3;
    int wordComments = 0;
    int compensationForms = 0;
    int radius = 0;
    int gDigits = 1;
    int rapid = 0;
    int zShare = 0;
    int feed = 20;
    int arcFeed = 0;
    int commentLength = 0;
    int shortBlocks = 0;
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
        } else if (!std::strcmp(argv[i], "--comments") && hasValue) {
            comments = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--word-comments") && hasValue) {
            wordComments = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--compensation-forms") && hasValue) {
            compensationForms = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--radius") && hasValue) {
            radius = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--g-digits") && hasValue) {
            gDigits = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--rapid") && hasValue) {
            rapid = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--z") && hasValue) {
            zShare = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--feed") && hasValue) {
            feed = arcFeed = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--comment-length") && hasValue) {
            commentLength = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--short") && hasValue) {
            shortBlocks = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "-o") && hasValue) {
            output = argv[++i];
        } else {
            std::fprintf(
                stderr,
                "usage: prelvan-generate [--dialect pc|vm|mayak] [--lines N] [--seed S] [--arcs PCT]\n"
                "                        [--compensation PCT] [--words N] [--comments PCT]\n"
                "                        [--word-comments PCT] [--compensation-forms PCT] [--radius PCT]\n"
                "                        [--g-digits 1|2] [--rapid PCT] [--z PCT] [--feed PCT]\n"
                "                        [--comment-length N] [--short PCT] [-o FILE]\n");
            return 2;
        }
    }
    // Six in a hundred blocks are Z moves; the rest of the shares are straight moves.
    auto share = [](int pct) { return pct >= 0 && pct <= 100; };
    if (arcs < 0 || compensation < 0 || radius < 0 || arcs + compensation + radius > 94 || words < 0 ||
        words > 20 || !share(comments) || !share(wordComments) || !share(compensationForms) ||
        (gDigits != 1 && gDigits != 2) || !share(rapid) || !share(zShare) || !share(feed) ||
        commentLength < 0 || commentLength > 1000 || !share(shortBlocks)) {
        std::fprintf(stderr,
                     "prelvan-generate: --arcs, --compensation and --radius must be shares from 0 with a"
                     " sum up to 94, --words from 0 to 20, --g-digits 1 or 2, --comment-length from 0 to"
                     " 1000, the other shares from 0 to 100\n");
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
    // A G word as the program writes it: "G1" or "G01".
    auto g = [&](int code) {
        std::string word = gDigits == 2 ? "G0" : "G";
        word += static_cast<char>('0' + code);
        return word;
    };

    double x = 0, y = 0;
    long long block = 10;
    std::string line;

    // Comments that a reader of words would take for words, some without their ")".
    auto wordComment = [&] {
        static const char* const texts[] = {"(X0 = PART EDGE", "(G42 HERE",    "(DIA 20.0 END MILL - NO COMP",
                                            "(Z-5 F200",       "(Y5 = CLAMP",  "(I5 J0 G3",
                                            "(50% FEED",       "(R2.5 CORNER", "(A90 TABLE"};
        std::string text = texts[random() % (sizeof texts / sizeof *texts)];
        if (!chance(25))
            text += ')';
        return text;
    };
    // In front of the block's words, between two of them, or at its end; an unclosed one only
    // at the end, where it hides nothing of the block.
    auto placeComment = [&](std::string& placed) {
        std::string text = wordComment();
        const bool closed = text.back() == ')';
        const int where = closed ? static_cast<int>(random() % 3) : 2;
        if (where == 2) {
            placed += " " + text;
            return;
        }
        std::size_t at = placed.find(' ');
        if (where == 1 && at != std::string::npos)
            at = placed.find(' ', at + 1);
        if (at == std::string::npos)
            at = placed.size();
        placed.insert(at, " " + text);
    };
    // A compensation block as hand-written programs have it.
    auto compensationBlock = [&] {
        std::string text = chance(50) ? "G41" : "G42";
        switch (random() % 5) {
        case 0:
            return text + " " + g(1) + " X" + number(dialect, x);
        case 1:
            return text + " " + g(1) + " Y" + number(dialect, y);
        case 2:
            return text;
        case 3:
            return text + " " + g(1) + " X" + number(dialect, x) + " Y" + number(dialect, y) + " Z" +
                   number(dialect, uniform(-10, 5));
        default:
            break;
        }
        // then an arc on its circle, so that the block's I and J come from the arc
        const double r = uniform(2, 20);
        const double a = uniform(0, 6.283185307179586);
        const double i0 = r * std::cos(a), j0 = r * std::sin(a);
        const double b = a + uniform(0.3, 2.5);
        const double cx = x + i0, cy = y + j0;
        const double nx = cx - r * std::cos(b), ny = cy - r * std::sin(b);
        text += std::string(" ") + g(1) + " X" + number(dialect, x) + " Y" + number(dialect, y) + "\r\n";
        text += 'N';
        text += std::to_string(block);
        text += std::string(" ") + g(3) + " X" + number(dialect, nx) + " Y" + number(dialect, ny);
        block += 10;
        text += " I" + number(dialect, dialect == Dialect::Mayak ? cx : i0) + " J" +
                number(dialect, dialect == Dialect::Mayak ? cy : j0);
        x = nx;
        y = ny;
        return text;
    };
    // An arc given by its radius, its end on its circle as written.
    auto radiusArc = [&] {
        const double r = uniform(2, 30);
        const double chord = uniform(0.2, 1.9) * r;
        const double a = uniform(0, 6.283185307179586);
        x += chord * std::cos(a);
        y += chord * std::sin(a);
        const double signedR = chance(25) ? -r : r;
        return g(chance(50) ? 2 : 3) + " X" + number(dialect, x) + " Y" + number(dialect, y) + " R" +
               number(dialect, signedR);
    };
    const char* comment1251 = "(\xCA\xCE\xCD\xD2\xD3\xD0 1)"; // "(КОНТУР 1)" in code page 1251
    // A comment line of about commentLength characters: Cyrillic words and a few numbers.
    auto longComment = [&] {
        static const char* const cyrillic[] = {
            "КОНТУР", "ЧИСТОВОЙ",  "ПРОХОД",    "ФРЕЗА",   "ОБРАБОТКА",   "ДЕТАЛИ",
            "ПАЗ",    "ОТВЕРСТИЕ", "ЗАГОТОВКА", "СМЕНА",   "ИНСТРУМЕНТА", "ГЛУБИНА",
            "ПОДАЧА", "КАРМАН",    "ЧЕРНОВОЙ",  "СТОРОНА", "ЁМКОСТЬ"};
        std::string text = "(";
        while (text.size() < static_cast<std::size_t>(commentLength)) {
            if (text.size() > 1)
                text += ' ';
            if (chance(15))
                text += std::to_string(random() % 100);
            else
                text += cp1251(cyrillic[random() % (sizeof cyrillic / sizeof *cyrillic)]);
        }
        return text + ")";
    };
    for (long long i = 0; i < lines; ++i) {
        line.clear();
        if (i == 0) {
            line = "%";
        } else if (chance(3)) {
            line = "";
        } else if (chance(comments)) {
            if (wordComments > 0 && chance(wordComments)) {
                line = wordComment();
            } else if (commentLength > 0) {
                line = longComment();
            } else {
                const int which = static_cast<int>(random() % 3);
                line = which == 0 ? "(TOOL 1 D10)" : which == 1 ? "(finish pass)" : comment1251;
            }
        } else {
            line = "N" + std::to_string(block) + " ";
            block += 10;
            const int kind = shortBlocks > 0 && chance(shortBlocks) ? -1 : static_cast<int>(random() % 100);
            if (kind < 0) {
                switch (random() % 4) {
                case 0:
                    x += uniform(-50, 50);
                    line += "X" + number(dialect, x);
                    break;
                case 1:
                    y += uniform(-50, 50);
                    line += "Y" + number(dialect, y);
                    break;
                case 2:
                    line += "Z" + number(dialect, uniform(-10, 5));
                    break;
                default:
                    line += "F" + std::to_string(100 + random() % 900);
                    break;
                }
            } else if (kind < compensation && compensationForms > 0 && chance(compensationForms)) {
                line += compensationBlock();
            } else if (kind < compensation) {
                line += (chance(50) ? "G41" : "G42");
                line +=
                    std::string(" ") + g(1) + " X" + number(dialect, x) + " Y" + number(dialect, y) + " F300";
            } else if (kind < compensation + arcs) {
                const double i0 = uniform(-20, 20), j0 = uniform(-20, 20);
                x += uniform(-40, 40);
                y += uniform(-40, 40);
                line += g(chance(50) ? 2 : 3);
                line += " X" + number(dialect, x) + " Y" + number(dialect, y);
                const double ci = dialect == Dialect::Mayak ? x + i0 : i0;
                const double cj = dialect == Dialect::Mayak ? y + j0 : j0;
                line += " I" + number(dialect, ci) + " J" + number(dialect, cj);
                if (arcFeed > 0 && chance(arcFeed))
                    line += " F" + std::to_string(100 + random() % 900);
            } else if (kind < compensation + arcs + 6) {
                line += g(1) + " Z" + number(dialect, uniform(-10, 5)) + " F100";
            } else if (kind < compensation + arcs + 6 + radius) {
                line += radiusArc();
            } else {
                x += uniform(-50, 50);
                y += uniform(-50, 50);
                const bool rapidMove = rapid > 0 && chance(rapid);
                line += g(rapidMove ? 0 : 1) + " X" + number(dialect, x) + " Y" + number(dialect, y);
                if (zShare > 0 && chance(zShare))
                    line += " Z" + number(dialect, uniform(-10, 5));
                if (chance(feed) && !rapidMove)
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
            if (wordComments > 0 && chance(wordComments))
                placeComment(line);
        }
        line += "\r\n";
        std::fwrite(line.data(), 1, line.size(), out);
    }
    if (out != stdout)
        std::fclose(out);
    return 0;
}

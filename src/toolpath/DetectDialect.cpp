#include "toolpath/DetectDialect.h"

#include "common/ProgramLines.h"
#include "toolpath/BlockWords.h"

#include <cmath>

namespace prelvan {

namespace {

// Enough to stop reading: arcs that fit one reading of their centre and not the other, with
// coordinates seen; or arcs of any kind, most of which tell nothing (ends off every circle).
constexpr int kPlainArcs = 64;
constexpr int kPlainValues = 256;
constexpr int kEnoughArcs = 4096;
constexpr std::size_t kStartBytes = std::size_t(1) << 20;

struct Evidence {
    int relativeUnit = 0;        // arc ends on their circles with relative centres, to 0.001
    int relativeThousandths = 0; // the same to 1 (a thousandth of the unit in VM)
    int absolute = 0;            // arc ends on their circles with absolute centres
    int decisive = 0;            // arcs that fit one reading and not the other
    int arcs = 0;
    int pointed = 0;       // non-zero coordinates written with a "."
    int bare = 0;          // non-zero coordinates written without one
    int thousands = 0;     // of these, the ones of at least 1000
    int trailing = 0;      // coordinates written with a "." and nothing after it ("10.")
    bool anyPoint = false; // a "." in any word's number, F and G included
};

bool onCircle(double sx, double sy, double ex, double ey, double cx, double cy, double limit)
{
    return std::fabs(std::hypot(sx - cx, sy - cy) - std::hypot(ex - cx, ey - cy)) <= limit;
}

} // namespace

std::optional<Dialect> detectDialect(std::string_view text)
{
    Evidence e;
    double x = 0.0, y = 0.0; // the current point, in the numbers as written
    int motion = 0;
    bool incremental = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t brk = findLineBreak(text, pos);
        const BlockWords block(text.substr(pos, brk - pos));
        pos = afterLineBreak(text, brk);
        if (block.marker())
            continue;
        if (block.motion() >= 0)
            motion = block.motion();
        if (block.distanceMode() != 0)
            incremental = block.distanceMode() == 91;
        e.anyPoint = e.anyPoint || block.anyPointed();
        for (const char letter : {'X', 'Y', 'Z', 'I', 'J', 'R'}) {
            const BlockWords::Word& w = block.word(letter);
            e.trailing += w.trailing;
            if (!w.present || w.value == 0.0)
                continue;
            ++(w.pointed ? e.pointed : e.bare);
            e.thousands += !w.pointed && std::fabs(w.value) >= 1000.0;
        }
        const auto& wx = block.word('X');
        const auto& wy = block.word('Y');
        const double ex = !wx.present ? x : incremental ? x + wx.value : wx.value;
        const double ey = !wy.present ? y : incremental ? y + wy.value : wy.value;
        const bool ijArc = (motion == 2 || motion == 3) && !block.compensation() && !block.has('R') &&
                           (block.has('I') || block.has('J'));
        if (ijArc) {
            const double i = block.word('I').value;
            const double j = block.word('J').value;
            const double ax = block.has('I') ? i : x;
            const double ay = block.has('J') ? j : y;
            const bool unit = onCircle(x, y, ex, ey, x + i, y + j, 0.001 + 1e-9);
            const bool thousandths = onCircle(x, y, ex, ey, x + i, y + j, 1.0 + 1e-9);
            const bool absolute = onCircle(x, y, ex, ey, ax, ay, 0.001 + 1e-9);
            e.relativeUnit += unit;
            e.relativeThousandths += thousandths;
            e.absolute += absolute;
            e.decisive += unit != absolute;
            ++e.arcs;
        }
        x = ex;
        y = ey;
        if ((e.decisive >= kPlainArcs && e.pointed + e.bare >= kPlainValues) || e.arcs >= kEnoughArcs)
            break;
    }

    // Whole values whose arcs fit as well in the unit as in thousandths read the same either way;
    // VM shows itself by arcs that need a thousandth's room, as truncation leaves them, or by its
    // way of writing: values mostly in the thousands and not one "." in the whole text.
    const bool wholeOnly = e.pointed == 0 && e.bare > 0;
    const bool thousandths = wholeOnly && e.relativeThousandths > e.relativeUnit;
    const bool vmWriting = wholeOnly && !e.anyPoint && 2 * e.thousands >= e.bare;
    const int relative = thousandths ? e.relativeThousandths : e.relativeUnit;
    // A reading that leaves most arcs off their circles is no reading of this text, however it
    // compares with the other: a few arcs can fit by chance.
    const bool relativeFits = 2 * relative >= e.arcs;
    const bool absoluteFits = 2 * e.absolute >= e.arcs;
    if (relative > e.absolute && relativeFits) {
        if (!wholeOnly)
            return Dialect::Pc;
        if (thousandths || vmWriting)
            return Dialect::Vm;
        return std::nullopt;
    }
    if (e.absolute > relative && absoluteFits)
        return Dialect::Mayak;
    // Arcs that fit both readings of their centres alike: numbers written "10." are MAYAK's way.
    if (e.absolute > 0 && e.absolute == relative && absoluteFits && e.trailing > 0)
        return Dialect::Mayak;
    return std::nullopt;
}

std::optional<Dialect> detectDialectFromStart(std::string_view text)
{
    if (text.size() <= kStartBytes)
        return detectDialect(text);
    // Cut after the last line break within the limit, so that no line is read in part; a first
    // line longer than the limit is read whole.
    const std::size_t lastBreak = text.substr(0, kStartBytes).find_last_of("\r\n");
    const std::size_t end = lastBreak == std::string_view::npos ? findLineBreak(text, 0) : lastBreak;
    return detectDialect(text.substr(0, end));
}

} // namespace prelvan

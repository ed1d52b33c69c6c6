#include "toolpath/Toolpath.h"

#include "common/ProgramLines.h"
#include "conversion/MessageText.h"
#include "toolpath/ArcGeometry.h"
#include "toolpath/BlockWords.h"
#include "toolpath/PathCheck.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace prelvan {

namespace {

std::string formatRadius(double r)
{
    char text[400]; // room for the largest double written out in full
    const auto written = std::to_chars(text, text + sizeof text, r, std::chars_format::fixed, 4);
    return numberForMessage(std::string_view(text, static_cast<std::size_t>(written.ptr - text)));
}

bool finite(const PathPoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Every value a picture or a comparison derives from the move is a number, and so is the extent
// of the path with it.
bool drawable(const PathPoint& from, const Move& move, const PathBounds& extent)
{
    // The differences are tested too, because two finite values can overflow when subtracted, such
    // as 1.5e308 and -1.5e308.
    if (!finite(move.end) || !std::isfinite(move.end.x - from.x) || !std::isfinite(move.end.y - from.y) ||
        !std::isfinite(move.end.z - from.z))
        return false;
    if (isArc(move.kind)) {
        const double r0 = std::hypot(from.x - move.centreX, from.y - move.centreY);
        const double r1 = std::hypot(move.end.x - move.centreX, move.end.y - move.centreY);
        // the circle's extent: its bounds are the centre and the radius
        if (!std::isfinite(r0) || !std::isfinite(r1) || !std::isfinite(move.centreX - r0) ||
            !std::isfinite(move.centreX + r0) || !std::isfinite(move.centreY - r0) ||
            !std::isfinite(move.centreY + r0) || !std::isfinite(r0 + r1))
            return false;
    }
    return std::isfinite(extent.maxX - extent.minX) && std::isfinite(extent.maxY - extent.minY);
}

// The component of a direction that the move has: at least 0.1 % of the direction's length.
bool hasComponent(double component, double length)
{
    // For the direction (10, 0.005) the limit is about 0.01, so Y counts as absent: it is neither
    // judged nor named in the message.
    return std::fabs(component) >= 0.001 * length;
}

bool givesSign(double component, double word)
{
    return word != 0.0 && (word > 0.0) == (component > 0.0);
}

// Judges a compensation block against the move its next block made from `from` (none when the
// block made no move or one that was refused).
void judgeLeadIn(CompensationWords& words, const PathPoint& from, const Move* next, int32_t nextLine,
                 double resolution)
{
    // Each early return leaves the block's direction, next line and verdict as they were before
    // the call.
    if (next == nullptr)
        return;
    // The chord serves straight moves only. A counter-clockwise half circle from (0, 0) to (10, 0)
    // has a chord towards +X but leaves towards -Y, so arcs replace it with their start tangent.
    double dx = next->end.x - from.x;
    double dy = next->end.y - from.y;
    if (isArc(next->kind)) {
        if (std::hypot(from.x - next->centreX, from.y - next->centreY) <= resolution)
            return;
        arcStartTangent(from, *next, dx, dy);
    }
    const double length = std::hypot(dx, dy);
    // A pure Z move has length 0 here and gives no direction to judge. The negated test also turns
    // away NaN.
    if (!(length > resolution))
        return;
    words.nextLine = nextLine;
    words.towardsX = dx;
    words.towardsY = dy;
    // Only axes along which the move really goes are checked. For a move along +X, I5 J-3 agrees
    // because J is ignored, while I-5 J0 does not.
    words.agrees = (!hasComponent(dx, length) || givesSign(dx, words.i)) &&
                   (!hasComponent(dy, length) || givesSign(dy, words.j));
}

// The minus is a typographic sign of several bytes in UTF-8, hence a string and not a char. A
// component of zero would read as minus.
std::string signedAxis(double component, char axis)
{
    std::string text(component > 0 ? "+" : "−");
    text += axis;
    return text;
}

// Adds the move, its extent and its length to the path; a move that cannot be drawn is a finding
// instead.
bool addMove(Toolpath& path, const PathPoint& from, const Move& move, double feedRate)
{
    // Works on a copy, so that a refused move does not widen the path's bounds.
    PathBounds extent = path.bounds;
    // The first move sets out from the origin, which therefore belongs to the extent.
    if (path.moves.empty())
        extent.add(0.0, 0.0);
    double length = 0.0;
    const bool arc = isArc(move.kind);
    double sweep = 0.0;
    if (arc) {
        // The same exact test as Toolpath::fullCircle, which needs an index and cannot be asked
        // before the move is stored.
        sweep = arcSweep(from, move, move.end.x == from.x && move.end.y == from.y);
        addArcBounds(extent, from, move, sweep);
    } else {
        extent.add(move.end.x, move.end.y);
    }
    const bool ok = drawable(from, move, extent);
    // The length is worked out only for a drawable move, and it can still overflow, so it gets a
    // test of its own below.
    if (ok)
        length = arc ? arcLength(from, move, sweep) : straightLength(from, move.end);
    if (!ok || !std::isfinite(length)) {
        path.findings.push_back({Finding::Kind::Undrawable, move.line, {}, {}});
        return false;
    }
    // Nothing is refused from here on, which keeps bounds, totals and moves in step.
    path.bounds = extent;
    PathTotals& totals = path.totals;
    totals.minZ = std::min(totals.minZ, move.end.z);
    totals.maxZ = std::max(totals.maxZ, move.end.z);
    if (move.kind == MoveKind::Rapid) {
        totals.rapidLength += length;
    } else {
        totals.feedLength += length;
        // Without a feed rate the length is kept apart instead of being divided by zero. A length
        // of 300 at F100 adds 3 minutes.
        if (feedRate > 0.0)
            totals.feedMinutes += length / feedRate;
        else
            totals.untimedFeedLength += length;
    }
    path.moves.push_back(move);
    return true;
}

} // namespace

std::string leadInWords(const CompensationWords& words, Dialect dialect)
{
    // Undoes the division made on reading: a VM word I5000 is held as 5.0 and goes back to 5000
    // for the message.
    const double scale = dialect == Dialect::Vm ? 1000.0 : 1.0;
    std::string text = "I";
    text += numberForMessage(formatPathNumber(words.i * scale));
    text += " J";
    text += numberForMessage(formatPathNumber(words.j * scale));
    return text;
}

std::string leadInTowards(const CompensationWords& words)
{
    // The direction (10, -5) gives "+X −Y"; a block that was not judged gives an empty text.
    const double length = std::hypot(words.towardsX, words.towardsY);
    std::string text;
    if (!words.judged())
        return text;
    if (hasComponent(words.towardsX, length))
        text = signedAxis(words.towardsX, 'X');
    if (hasComponent(words.towardsY, length)) {
        if (!text.empty())
            text += ' ';
        text += signedAxis(words.towardsY, 'Y');
    }
    return text;
}

// A NaN argument fails the comparisons and leaves the box unchanged, so a caller has to test the
// point itself, as drawable does.
void PathBounds::add(double x, double y)
{
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
}

// Compares X and Y exactly and leaves Z out, so a helical turn that ends above its start is a full
// circle too. The index must be that of an existing move.
bool Toolpath::fullCircle(std::size_t move) const
{
    const PathPoint from = start(move);
    return isArc(moves[move].kind) && moves[move].end.x == from.x && moves[move].end.y == from.y;
}

std::size_t Toolpath::firstMoveFromLine(int32_t line) const
{
    const auto it = std::lower_bound(moves.begin(), moves.end(), line,
                                     [](const Move& m, int32_t l) { return m.line < l; });
    return static_cast<std::size_t>(it - moves.begin());
}

namespace {

// In the order of the lines: the findings of the lines after the block's come after it.
void addLeadInFinding(Toolpath& path, const CompensationWords& words, Dialect dialect)
{
    std::string ij = leadInWords(words, dialect);
    std::string towards = leadInTowards(words);
    Finding finding{Finding::Kind::LeadIn, words.line, std::move(ij), std::move(towards)};
    finding.nextLine = words.nextLine;
    const auto at = std::upper_bound(path.findings.begin(), path.findings.end(), words.line,
                                     [](int32_t line, const Finding& f) { return line < f.line; });
    path.findings.insert(at, std::move(finding));
}

} // namespace

Toolpath readToolpath(std::string_view text, Dialect dialect, BufferHint hint)
{
    Toolpath path;
    // at most one move a line, stored once: no regrowth, and few page faults when first written
    path.moves.reserve(static_cast<std::size_t>(countProgramLines(text)));
    // Has to follow the reserve, which settles the address and the capacity passed on.
    if (hint)
        hint(path.moves.data(), path.moves.capacity() * sizeof(Move));
    const double divisor = dialect == Dialect::Vm ? 1000.0 : 1.0;
    // Off by more than one step of the dialect's resolution, with room for the binary rounding of
    // the values.
    const double radiusLimit = 0.001 + 1e-9;
    PathPoint at;
    // Coordinates that come before the first motion word are read as rapids.
    MoveKind modal = MoveKind::Rapid;
    bool incremental = false;
    double feedRate = 0.0; // F in force
    int32_t lineNumber = 0;
    // Takes the line number at the time of the call. A lead-in finding belongs to an earlier line
    // and goes through addLeadInFinding instead.
    auto finding = [&](Finding::Kind kind, std::string first = {}, std::string second = {}) {
        path.findings.push_back({kind, lineNumber, std::move(first), std::move(second)});
    };
    // PC compensation blocks carry no direction to judge.
    const bool judgesLeadIns = dialect != Dialect::Pc;
    bool leadInOpen = false; // the compensation block `leadIn` waits for its next block
    // An index, not a pointer, because compensations may reallocate as it grows.
    std::size_t leadIn = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t brk = findLineBreak(text, pos);
        const BlockWords block(text.substr(pos, brk - pos));
        pos = afterLineBreak(text, brk);
        ++lineNumber;
        // this line is the next block of the compensation block before it
        const bool leadInNext =
            leadInOpen && !block.markerSign() &&
            (block.has('X') || block.has('Y') || block.has('I') || block.has('J') || block.has('R'));
        // Has to run before the marker test skips the line. A marker sign closes the block
        // unjudged, while a line with only F or Z leaves it waiting.
        if (leadInOpen && (leadInNext || block.markerSign()))
            leadInOpen = false;
        if (block.marker())
            continue;
        for (const BlockWords::BadNumber& bad : block.badNumbers()) {
            finding(Finding::Kind::UnreadableNumber, std::string(1, bad.letter), numberForMessage(bad.text));
            path.findings.back().outOfRange = bad.outOfRange;
        }
        // A negative motion means the block names none and the last one stays in force. The cast
        // relies on MoveKind having the same numbers as motion().
        if (block.motion() >= 0)
            modal = static_cast<MoveKind>(block.motion());
        if (block.has('F'))
            feedRate = block.word('F').value;
        // 0 means the block says nothing about the mode; any other value than 91 switches back to
        // absolute.
        if (block.distanceMode() != 0)
            incremental = block.distanceMode() == 91;
        if (block.distanceMode() == 91)
            finding(Finding::Kind::Incremental);

        auto value = [&](char letter) -> std::optional<double> {
            if (!block.has(letter))
                return std::nullopt;
            return block.word(letter).value / divisor;
        };
        // A missing word keeps the current coordinate in both modes. From X at 10, a value of 5
        // leads to 5 in absolute mode and to 15 in incremental mode.
        auto coordinate = [&](char letter, double current) {
            const auto v = value(letter);
            return !v ? current : incremental ? current + *v : *v;
        };
        const auto i = value('I');
        const auto j = value('J');
        const auto r = value('R');
        const bool hasPoint = block.has('X') || block.has('Y') || block.has('Z');

        Move move;
        move.line = lineNumber;
        move.end = {coordinate('X', at.x), coordinate('Y', at.y), coordinate('Z', at.z)};
        move.compensation = block.compensation();
        const bool straight = modal == MoveKind::Rapid || modal == MoveKind::Feed;
        // Marks where this block's arc and drawing findings begin, for the refusal test further
        // down.
        const std::size_t findingsBefore = path.findings.size();
        bool moves = true;
        if (move.compensation) {
            move.kind = straight ? modal : MoveKind::Feed;
            // The index this block's own move will have if addMove accepts it.
            CompensationWords words{path.moves.size(), lineNumber};
            words.hasI = i.has_value();
            words.hasJ = j.has_value();
            words.i = i.value_or(0.0);
            words.j = j.value_or(0.0);
            path.compensations.push_back(words);
        } else if (!straight && r && (move.end.x != at.x || move.end.y != at.y)) {
            // The end differs from the start in X or Y here, so the chord that the centre is
            // divided by is not zero.
            move.kind = modal;
            const double dx = move.end.x - at.x;
            const double dy = move.end.y - at.y;
            const double chord = std::hypot(dx, dy);
            const double half = chord / 2;
            const double radius = std::fabs(*r);
            // The arc is still added after this finding, with the middle of the chord as its
            // centre because rise is then 0.
            if (half - radius > radiusLimit) {
                finding(Finding::Kind::RadiusTooShort, formatRadius(radius), formatRadius(half));
            }
            // Distance from the chord's middle to the centre: chord 6 and R5 give half 3 and a
            // rise of sqrt(2 * 8) = 4.
            const double rise = radius > half ? std::sqrt((radius - half) * (radius + half)) : 0.0;
            // The centre lies left of the chord for a counter-clockwise arc of at most half a turn.
            const double side = (modal == MoveKind::ArcCcw ? 1.0 : -1.0) * (*r < 0 ? -1.0 : 1.0);
            // Counter-clockwise from (0, 0) to (6, 0), R5 puts the centre at (3, 4) and R-5 at (3,
            // -4).
            move.centreX = at.x + dx / 2 - side * rise * dy / chord;
            move.centreY = at.y + dy / 2 + side * rise * dx / chord;
        } else if (!straight && !r && (block.has('X') || block.has('Y') || i || j)) {
            move.kind = modal;
            // MAYAK gives the centre as a position, the others as an offset from the start. From
            // (10, 0), MAYAK's I15 and an offset I5 both mean a centre at X 15. A missing word
            // keeps the start's coordinate either way.
            if (dialect == Dialect::Mayak) {
                move.centreX = i.value_or(at.x);
                move.centreY = j.value_or(at.y);
            } else {
                move.centreX = at.x + i.value_or(0.0);
                move.centreY = at.y + j.value_or(0.0);
            }
            const double r0 = std::hypot(at.x - move.centreX, at.y - move.centreY);
            const double r1 = std::hypot(move.end.x - move.centreX, move.end.y - move.centreY);
            // Radii of 10 and 10.001 pass, 10 and 10.002 are reported; the arc goes on to addMove
            // in both cases.
            if (std::fabs(r0 - r1) > radiusLimit) {
                finding(Finding::Kind::ArcOffCircle, formatRadius(r0), formatRadius(r1));
            }
        } else if (hasPoint) {
            // Under an arc motion this takes blocks with only Z, or with R and an unchanged X/Y,
            // as straight feeds.
            move.kind = straight ? modal : MoveKind::Feed;
        } else {
            moves = false;
        }
        const bool made = moves && addMove(path, at, move, feedRate);
        if (leadInNext) {
            // an arc a controller refuses, or a move left out, leaves nothing to judge
            const bool refused =
                std::any_of(path.findings.begin() + static_cast<std::ptrdiff_t>(findingsBefore),
                            path.findings.end(), [](const Finding& f) {
                                return f.kind == Finding::Kind::ArcOffCircle ||
                                       f.kind == Finding::Kind::RadiusTooShort ||
                                       f.kind == Finding::Kind::Undrawable;
                            });
            // Looked up only now, since this line may itself have added a compensation block and
            // moved the storage.
            CompensationWords& words = path.compensations[leadIn];
            judgeLeadIn(words, at, made && !refused ? &path.moves.back() : nullptr, lineNumber, radiusLimit);
            if (words.judged() && !words.agrees)
                addLeadInFinding(path, words, dialect);
        }
        // Has to come after the judging, which needs the start of the move. After a refused move
        // the position stays put.
        if (made)
            at = move.end;
        // Set last, so that a compensation block directly after another first judges the earlier
        // one and then waits itself.
        if (move.compensation && judgesLeadIns) {
            leadInOpen = true;
            leadIn = path.compensations.size() - 1;
        }
    }
    return path;
}

} // namespace prelvan

#include "toolpath/Toolpath.h"

#include "common/ProgramLines.h"
#include "conversion/MessageText.h"
#include "toolpath/ArcGeometry.h"
#include "toolpath/BlockWords.h"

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

// Every value a picture or a comparison derives from the move is a number.
bool drawable(const PathPoint& from, const Move& move)
{
    if (!finite(move.end) || !std::isfinite(move.end.x - from.x) || !std::isfinite(move.end.y - from.y) ||
        !std::isfinite(move.end.z - from.z))
        return false;
    if (!isArc(move.kind))
        return true;
    return std::isfinite(move.centreX) && std::isfinite(move.centreY) &&
           std::isfinite(std::hypot(from.x - move.centreX, from.y - move.centreY)) &&
           std::isfinite(std::hypot(move.end.x - move.centreX, move.end.y - move.centreY));
}

} // namespace

void PathBounds::add(double x, double y)
{
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
}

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

Toolpath readToolpath(std::string_view text, Dialect dialect, BufferHint hint)
{
    Toolpath path;
    // at most one move a line, stored once: no regrowth, and few page faults when first written
    path.moves.reserve(static_cast<std::size_t>(countProgramLines(text)));
    if (hint)
        hint(path.moves.data(), path.moves.capacity() * sizeof(Move));
    const double divisor = dialect == Dialect::Vm ? 1000.0 : 1.0;
    // Off by more than one step of the dialect's resolution, with room for the binary rounding of
    // the values.
    const double radiusLimit = 0.001 + 1e-9;
    PathPoint at;
    MoveKind modal = MoveKind::Rapid;
    bool incremental = false;
    double feedRate = 0.0; // F in force
    PathTotals& totals = path.totals;
    int32_t lineNumber = 0;
    auto finding = [&](Finding::Kind kind, std::string what, std::string first = {},
                       std::string second = {}) {
        path.findings.push_back({kind, lineNumber, std::move(what), std::move(first), std::move(second)});
    };
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t brk = findLineBreak(text, pos);
        const BlockWords block(text.substr(pos, brk - pos));
        pos = afterLineBreak(text, brk);
        ++lineNumber;
        if (block.marker())
            continue;
        for (const BlockWords::BadNumber& bad : block.badNumbers()) {
            std::string number = numberForMessage(bad.text);
            std::string what = std::string(1, bad.letter) + ": '" + number + "' " +
                               (bad.outOfRange ? "is beyond the range of numbers" : "is not a valid number");
            finding(Finding::Kind::UnreadableNumber, std::move(what), std::string(1, bad.letter),
                    std::move(number));
            path.findings.back().outOfRange = bad.outOfRange;
        }
        if (block.motion() >= 0)
            modal = static_cast<MoveKind>(block.motion());
        if (block.has('F'))
            feedRate = block.word('F').value;
        if (block.distanceMode() != 0)
            incremental = block.distanceMode() == 91;
        if (block.distanceMode() == 91)
            finding(Finding::Kind::Incremental, "G91: X, Y and Z are increments from here on");

        auto value = [&](char letter) -> std::optional<double> {
            if (!block.has(letter))
                return std::nullopt;
            return block.word(letter).value / divisor;
        };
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
        if (move.compensation) {
            move.kind = straight ? modal : MoveKind::Feed;
            path.compensations.push_back(
                {path.moves.size(), i.has_value(), j.has_value(), i.value_or(0.0), j.value_or(0.0)});
        } else if (!straight && r && (move.end.x != at.x || move.end.y != at.y)) {
            move.kind = modal;
            const double dx = move.end.x - at.x;
            const double dy = move.end.y - at.y;
            const double chord = std::hypot(dx, dy);
            const double half = chord / 2;
            const double radius = std::fabs(*r);
            if (half - radius > radiusLimit) {
                std::string radiusText = formatRadius(radius), halfText = formatRadius(half);
                std::string what =
                    "arc radius " + radiusText + " is shorter than half its chord (" + halfText + ")";
                finding(Finding::Kind::RadiusTooShort, std::move(what), std::move(radiusText),
                        std::move(halfText));
            }
            const double rise = radius > half ? std::sqrt((radius - half) * (radius + half)) : 0.0;
            // The centre lies left of the chord for a counter-clockwise arc of at most half a turn.
            const double side = (modal == MoveKind::ArcCcw ? 1.0 : -1.0) * (*r < 0 ? -1.0 : 1.0);
            move.centreX = at.x + dx / 2 - side * rise * dy / chord;
            move.centreY = at.y + dy / 2 + side * rise * dx / chord;
        } else if (!straight && !r && (block.has('X') || block.has('Y') || i || j)) {
            move.kind = modal;
            if (dialect == Dialect::Mayak) {
                move.centreX = i.value_or(at.x);
                move.centreY = j.value_or(at.y);
            } else {
                move.centreX = at.x + i.value_or(0.0);
                move.centreY = at.y + j.value_or(0.0);
            }
            const double r0 = std::hypot(at.x - move.centreX, at.y - move.centreY);
            const double r1 = std::hypot(move.end.x - move.centreX, move.end.y - move.centreY);
            if (std::fabs(r0 - r1) > radiusLimit) {
                std::string startText = formatRadius(r0), endText = formatRadius(r1);
                std::string what = "arc end point is not on its circle (radius " + startText +
                                   " at the start, " + endText + " at the end)";
                finding(Finding::Kind::ArcOffCircle, std::move(what), std::move(startText),
                        std::move(endText));
            }
        } else if (hasPoint) {
            move.kind = straight ? modal : MoveKind::Feed;
        } else {
            continue;
        }

        if (!drawable(at, move)) {
            finding(Finding::Kind::Undrawable, "the move cannot be drawn: its values reach beyond the range "
                                               "of numbers; it is left out");
            continue;
        }
        if (path.moves.empty())
            path.bounds.add(0.0, 0.0);
        double length = 0.0;
        if (isArc(move.kind)) {
            const double sweep = arcSweep(at, move, move.end.x == at.x && move.end.y == at.y);
            addArcBounds(path.bounds, at, move, sweep);
            length = arcLength(at, move, sweep);
        } else {
            path.bounds.add(move.end.x, move.end.y);
            length = straightLength(at, move.end);
        }
        totals.minZ = std::min(totals.minZ, move.end.z);
        totals.maxZ = std::max(totals.maxZ, move.end.z);
        if (move.kind == MoveKind::Rapid) {
            totals.rapidLength += length;
        } else {
            totals.feedLength += length;
            if (feedRate > 0.0)
                totals.feedMinutes += length / feedRate;
            else
                totals.untimedFeedLength += length;
        }
        path.moves.push_back(move);
        at = move.end;
    }
    return path;
}

} // namespace prelvan

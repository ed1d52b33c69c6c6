/*
 * Measures how far a point in the X/Y plane lies from a move and finds the closest move by
 * scanning the whole path. distanceToMove hands straight moves to distanceToSegment and works out
 * arcs itself from angles and radii; nearestMove calls it for each move and keeps the smallest
 * result.
 */
#include "toolpath/NearestMove.h"

#include "toolpath/ArcGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace prelvan {

namespace {

double distanceToSegment(const PathPoint& a, const PathPoint& b, double x, double y)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // A move without X/Y length, such as a pure Z move, takes t = 0, which avoids dividing by zero
    // and measures to its point.
    double t = length2 > 0.0 ? ((x - a.x) * dx + (y - a.y) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

} // namespace

double distanceToMove(const Toolpath& path, std::size_t move, double x, double y)
{
    const Move& m = path.moves[move];
    const PathPoint from = path.start(move);
    if (!isArc(m.kind))
        return distanceToSegment(from, m.end, x, y);

    const double toEnds = std::min(std::hypot(x - from.x, y - from.y), std::hypot(x - m.end.x, y - m.end.y));
    const double r0 = std::hypot(from.x - m.centreX, from.y - m.centreY);
    const double r1 = std::hypot(m.end.x - m.centreX, m.end.y - m.centreY);
    const double sweep = arcSweep(from, m, path.fullCircle(move));
    if (!(sweep > 0.0) || !std::isfinite(r0) || !std::isfinite(r1))
        return toEnds;
    constexpr double turn = 2.0 * std::numbers::pi;
    const double direction = m.kind == MoveKind::ArcCcw ? 1.0 : -1.0;
    const double a0 = std::atan2(from.y - m.centreY, from.x - m.centreX);
    const double a = std::atan2(y - m.centreY, x - m.centreX);
    // How far the arc turns from its start to reach the point's angle.
    double reach = std::fmod(direction * (a - a0), turn);
    // fmod keeps the dividend's sign: from 170° counter-clockwise to -170° gives -340°, which
    // becomes a reach of 20°.
    if (reach < 0.0)
        reach += turn;
    if (reach > sweep)
        return toEnds;
    const double radius = r0 + (r1 - r0) * (reach / sweep);
    return std::min(toEnds, std::abs(std::hypot(x - m.centreX, y - m.centreY) - radius));
}

std::optional<std::size_t> nearestMove(const Toolpath& path, double x, double y, double maxDistance)
{
    std::optional<std::size_t> best;
    double bestDistance = maxDistance;
    for (std::size_t k = 0; k < path.moves.size(); ++k) {
        const double d = distanceToMove(path, k, x, y);
        // The equality case admits a move at exactly maxDistance, but once one is found, ties keep
        // the earlier move.
        if (d < bestDistance || (d == bestDistance && !best)) {
            bestDistance = d;
            best = k;
        }
    }
    return best;
}

} // namespace prelvan

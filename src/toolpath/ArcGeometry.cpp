/*
 * Works out the sweep, length, bounds and starting direction of toolpath arcs, and the length of
 * straight moves. Arcs turn in the XY plane about their centre, and Z counts only towards length.
 * A caller gets the sweep from arcSweep first and passes it to arcLength and addArcBounds.
 */
#include "toolpath/ArcGeometry.h"

#include <cmath>
#include <numbers>

namespace prelvan {

double arcSweep(const PathPoint& from, const Move& arc, bool fullCircle)
{
    constexpr double turn = 2.0 * std::numbers::pi;
    if (fullCircle)
        return turn;
    const double a0 = std::atan2(from.y - arc.centreY, from.x - arc.centreX);
    const double a1 = std::atan2(arc.end.y - arc.centreY, arc.end.x - arc.centreX);
    // From 90 to 0 degrees the clockwise sweep is 90; counter-clockwise the difference is -90, and
    // a turn added makes it 270. Equal start and end angles give 0 and so become a full turn.
    double sweep = arc.kind == MoveKind::ArcCcw ? a1 - a0 : a0 - a1;
    while (sweep <= 0.0)
        sweep += turn;
    while (sweep > turn)
        sweep -= turn;
    return sweep;
}

namespace {

// hypot only where the squares overflow: it costs several times a square root
double length(double dx, double dy, double dz = 0.0)
{
    const double squared = dx * dx + dy * dy + dz * dz;
    return std::isfinite(squared) ? std::sqrt(squared) : std::hypot(std::hypot(dx, dy), dz);
}

} // namespace

double straightLength(const PathPoint& from, const PathPoint& to)
{
    return length(to.x - from.x, to.y - from.y, to.z - from.z);
}

double arcLength(const PathPoint& from, const Move& arc, double sweep)
{
    const double r0 = length(from.x - arc.centreX, from.y - arc.centreY);
    const double r1 = length(arc.end.x - arc.centreX, arc.end.y - arc.centreY);
    // Mean radius times sweep, joined with the rise as the sides of a right triangle. Radii 10 and
    // 12 over half a turn give 11 pi, about 34.56, when Z stays level.
    return length(sweep * (r0 + r1) / 2, arc.end.z - from.z);
}

// The start point is not added; the caller has to have it in the bounds already.
void addArcBounds(PathBounds& bounds, const PathPoint& from, const Move& arc, double sweep)
{
    bounds.add(arc.end.x, arc.end.y);
    const double r = std::hypot(from.x - arc.centreX, from.y - arc.centreY);
    if (!std::isfinite(r))
        return;
    const double a0 = std::atan2(from.y - arc.centreY, from.x - arc.centreX);
    const double direction = arc.kind == MoveKind::ArcCcw ? 1.0 : -1.0;
    constexpr double quarter = std::numbers::pi / 2.0;
    for (int k = 0; k < 4; ++k) {
        const double axis = k * quarter;
        // how far the arc turns from its start to reach this axis
        double reach = direction * (axis - a0);
        // fmod keeps the sign of its first argument, so a negative reach needs a turn added.
        // Counter-clockwise from 45 degrees with a sweep of 90, the axis at 90 is reached after 45
        // and counts; the axis at 0 is reached after 315 and does not.
        reach = std::fmod(reach, 4.0 * quarter);
        if (reach < 0.0)
            reach += 4.0 * quarter;
        if (reach <= sweep)
            bounds.add(arc.centreX + r * std::cos(axis), arc.centreY + r * std::sin(axis));
    }
}

// The result is not scaled to unit length: it is as long as the start radius, and zero when the
// start lies on the centre.
void arcStartTangent(const PathPoint& from, const Move& arc, double& dx, double& dy)
{
    const double rx = from.x - arc.centreX;
    const double ry = from.y - arc.centreY;
    if (arc.kind == MoveKind::ArcCcw) {
        dx = -ry;
        dy = rx;
    } else {
        dx = ry;
        dy = -rx;
    }
}

} // namespace prelvan

#pragma once

#include "toolpath/Toolpath.h"

namespace prelvan {

// Angle in radians that an arc sweeps from `from` to its end, in its own direction: in (0, 2 pi],
// 2 pi for a full circle.
double arcSweep(const PathPoint& from, const Move& arc, bool fullCircle);

// Length of a straight move in X, Y and Z.
double straightLength(const PathPoint& from, const PathPoint& to);
// Length of an arc that sweeps `sweep` along its curve, with its rise in Z. An arc whose end is off
// its circle is taken as the spiral the picture draws (the radius changing evenly along it).
double arcLength(const PathPoint& from, const Move& arc, double sweep);

// Adds the arc's end and the points where it crosses the axes through its centre; `sweep` as
// arcSweep gives it.
void addArcBounds(PathBounds& bounds, const PathPoint& from, const Move& arc, double sweep);

// Direction of travel at the arc's start: the start radius turned a quarter in the arc's direction.
void arcStartTangent(const PathPoint& from, const Move& arc, double& dx, double& dy);

} // namespace prelvan

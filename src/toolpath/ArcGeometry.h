#pragma once

#include "toolpath/Toolpath.h"

namespace prelvan {

// Angle in radians that an arc sweeps from `from` to its end, in its own direction: in (0, 2 pi],
// 2 pi for a full circle.
double arcSweep(const PathPoint& from, const Move& arc, bool fullCircle);

// Adds the arc's end and the points where it crosses the axes through its centre.
void addArcBounds(PathBounds& bounds, const PathPoint& from, const Move& arc, bool fullCircle);

// Direction of travel at the arc's start: the start radius turned a quarter in the arc's direction.
void arcStartTangent(const PathPoint& from, const Move& arc, double& dx, double& dy);

} // namespace prelvan

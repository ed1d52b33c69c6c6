#pragma once

#include "toolpath/Toolpath.h"

#include <cstddef>
#include <optional>

namespace prelvan {

// Distance in the X/Y plane from (x, y) to a move as drawn: a straight line, or an arc from its
// start to its end whose radius runs evenly from the start radius to the end radius (so an arc
// whose end lies a little off its circle still ends at its end point).
double distanceToMove(const Toolpath& path, std::size_t move, double x, double y);

// The move nearest to (x, y) that passes within maxDistance; the earlier one on a tie. One pass
// over the moves.
std::optional<std::size_t> nearestMove(const Toolpath& path, double x, double y, double maxDistance);

} // namespace prelvan

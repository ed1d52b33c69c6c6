#pragma once

#include "toolpath/Toolpath.h"

#include <string>

namespace prelvan {

// An SVG picture of a path, seen from above (X to the right, Y up): rapids dashed, feed moves
// solid, arcs as SVG arcs, the start point as a small ring. Fitted into `size` pixels at its
// longer side, with a scale bar below it labelled in the unit. Plain text, UTF-8.
std::string plotSvg(const Toolpath& path, int size = 800);

} // namespace prelvan

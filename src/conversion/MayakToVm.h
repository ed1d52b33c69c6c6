#pragma once

#include "conversion/Conversion.h"

#include <string>
#include <string_view>

namespace prelvan {

// Rewrites one block from the MAYAK dialect to the VM dialect, in place.
//
// VM writes thousandths as whole numbers, so X, Y, Z, A, K and R are scaled by 1000 exactly on their
// decimal text and truncated toward zero; A becomes U. MAYAK arc centres are absolute and VM ones
// relative, so I and J are scaled, truncated and PrevX/PrevY taken off. An arc block (one with an
// I word) gets a missing X or Y from PrevX/PrevY. A compensation block (one containing "G41" or
// "G42") gets a missing X or Y from CurX/CurY and I/J words that point along the next move
// (nextMove): the tangent at the start of an arc (R arcs too), or the increment to the end of a
// straight move, both exact and not truncated; the next block starts where it ends. Its Z, A, K
// and R are converted as in any block, after its I and J.
// The X/Y and I/J words it composes are written whole, not cut to ten characters.
//   after G1X10Y0:  G2X20Y0I15J0  ->  G2X20000Y0I5000J0
//   G41X5Y2 followed by G3X15Y12I5J12  ->  G41X5000Y2000I10000J0
//   G41X10Y5Z-2 followed by G1X20Y5  ->  G41X10000Y5000Z-2000I10000J0
// Comments are not read (Comments.h) and stay as they are. Lines holding "%" or "$" outside their
// comments are left alone. A G91, and a G90 after it, are said to the run's warnings. A compensation block
// that is the last line gets an empty line appended behind it in WorkLines. Throws ConversionError for a word
// whose value text is no number or whose result leaves the range of a double, also in the next block (the
// error then says so).
void ConvertMayakToVm(std::string& line, ConversionRun& run);
// Plans the block's words that ConvertMayakToVm rewrites alike whatever came before (WordPlan.h).
void PlanMayakToVm(std::string_view line, const BlockLetters& letters, BlockPlanner& planner);

} // namespace prelvan

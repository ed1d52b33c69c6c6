#pragma once

#include "conversion/Conversion.h"

#include <string>
#include <string_view>

namespace prelvan {

// Rewrites one block from the PC dialect to the VM dialect, in place.
//
// VM writes thousandths as whole numbers, so X, Y, I, J, Z, A, K and R are scaled by 1000 exactly on
// their decimal text and truncated toward zero (X1.001 -> X1001, X-0.0004 -> X0); A becomes U.
// Both dialects write arc centres relative to the start point. An arc block (one with an I word)
// gets a missing X or Y from PrevX/PrevY. A compensation block (one containing "G41" or "G42")
// gets a missing X or Y from PrevX/PrevY (it stays where it is along that axis) and I/J words that
// point along the next move (nextMove): the tangent at the start of an arc (R arcs too), or the
// increment to the end of a straight move; the next block starts where it ends. Its Z, A, K and R are
// converted as in any block, after its I and J. Words it composes are written whole, not cut.
//   G41X10Y5Z-2 followed by G1X20Y5  ->  G41X10000Y5000Z-2000I10000J0
//   G42 (at the origin) followed by G1X20Y5  ->  G42X0Y0I20000J5000
//   G41X0Y0 followed by G3X1Y1I0J1.001  ->  G41X0Y0I1001J0
// Comments are not read (Comments.h) and stay as they are. Lines holding "%" or "$" outside their
// comments are left alone. A compensation block that is the last line gets an
// empty line appended behind it in WorkLines. Throws ConversionError for a word whose value text
// is no number or whose scaled value leaves the range of a double, also in the next block (the error then
// says so). A G91, and a G90 after it, are said to the run's warnings.
void ConvertPcToVm(std::string& line, ConversionRun& run);
// Plans the block's words that ConvertPcToVm rewrites alike whatever came before (WordPlan.h).
void PlanPcToVm(std::string_view line, const BlockLetters& letters, BlockPlanner& planner);

} // namespace prelvan

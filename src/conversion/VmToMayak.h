#pragma once

#include "conversion/Conversion.h"

#include <string>
#include <string_view>

namespace prelvan {

// Rewrites one block from the VM dialect to the MAYAK dialect, in place.
//
// VM writes thousandths, MAYAK the unit itself, so X, Y, Z, U, K and R are divided by 1000 (exactly,
// on their decimal text) and written rounded to three decimals with a point, zero as "0"
// (X10000 -> X10., X12345.6 -> X12.346). VM arc centres are relative and MAYAK ones absolute, so
// I and J also get PrevX/PrevY added. An arc block (one with an I word) gets a missing X or Y from
// CurX/CurY. A compensation block (one containing "G41" or "G42") gets a missing X or Y from
// CurX/CurY and I/J words that point along the next move (nextMove): the tangent at the start of
// an arc, or the increment to the end of a straight move; the next block starts where it ends. Its
// Z, U, K and R are converted as in any block, after its I and J. Words this routine composes carry the
// whole, unrounded general text with a point.
//   after G1X10000Y0:  G2X20000Y0I5000J0  ->  G2X20.Y0I15.J0
//   G41X5000Y2000F100 followed by G3X15000Y12000I0J10000  ->  G41X5.Y2.I10.J0F100
//   G41X10000Y5000Z-2000 followed by G1X20000Y5000  ->  G41X10.Y5.Z-2.I10.J0
// Comments are not read (Comments.h) and stay as they are. Lines holding "%" or "$" outside their
// comments are left alone. A G91, and a G90 after it, are said to the run's warnings. A compensation block
// that is the last line gets an empty line appended behind it in WorkLines. Throws ConversionError for a word
// whose value text is no number or whose result leaves the range of a double, also in the next block (the
// error then says so).
void ConvertVmToMayak(std::string& line, ConversionRun& run);
// Plans the block's words that ConvertVmToMayak rewrites alike whatever came before (WordPlan.h).
void PlanVmToMayak(std::string_view line, const BlockLetters& letters, BlockPlanner& planner);

} // namespace prelvan

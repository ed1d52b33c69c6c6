#pragma once

#include "conversion/Conversion.h"

#include <string>
#include <string_view>

namespace prelvan {

// Rewrites one block from the PC dialect to the MAYAK dialect, in place.
//
// PC arc centres are relative to the arc's start point, MAYAK ones absolute; a MAYAK arc block
// carries explicit X and Y; a compensation block (one containing "G41" or "G42") carries
// explicit X and Y and I/J words that point along the next move (nextMove: the next line that
// moves in XY): for an arc the tangent direction at its start, for a straight move the increment to
// its end point, a direction in both cases, never an absolute coordinate; the next block starts
// where it ends. Coordinates keep their unit. Words this routine rewrites in place are written
// rounded to three decimals with a point; words it composes itself carry the unrounded pointed general text.
//   PrevX 10, PrevY 5:  G2X20Y5I5J0  ->  G2X20Y5I15.J5.
//   G41G1X10Y5F200 followed by G2X20Y5I5J0  ->  G41G1X10Y5I0J5.F200
//   G41G1X10Y10 followed by (CONTOUR) and G1X60Y10  ->  G41G1X10Y10I50.J0
// Comments are not read (Comments.h) and stay as they are. Lines holding "%" or "$" outside their
// comments are left alone. A G91, and a G90 after it, are said to the run's warnings. A compensation block
// that is the last line gets an empty line appended behind it in WorkLines. Throws ConversionError for a word
// whose value text is no number (a lone sign, blanks), also in the next block where it is read (the error
// then says so).
void ConvertPcToMayak(std::string& line, ConversionRun& run);
// Plans the block's words that ConvertPcToMayak rewrites alike whatever came before (WordPlan.h).
void PlanPcToMayak(std::string_view line, const BlockLetters& letters, BlockPlanner& planner);

} // namespace prelvan

#pragma once

#include "toolpath/Toolpath.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace prelvan {

// How far apart two programs' values may lie and still be the same, per axis, in the unit.
struct PathTolerance {
    double axis = 0.0005;
    double centre = 0.001; // arc centres: start and offset are each rounded
};

// From the target's resolution: VM writes thousandths, truncated (0.001); MAYAK and PC three
// decimals, rounded (0.0005). Centres twice that.
PathTolerance defaultTolerance(Dialect target);
// A tolerance set by hand: `axis` per axis, twice that for centres.
PathTolerance toleranceOf(double axis);

// Where the two programs place the approach of a compensation block differently and agree again
// at the next point.
struct ApproachNote {
    int32_t sourceLine;
    int32_t convertedLine;
};

// The first place where the programs visit different points. A side that has run out of moves
// has no move there (line 0).
struct Divergence {
    int32_t sourceLine = 0;
    int32_t convertedLine = 0;
    std::size_t sourceMove = 0;    // index into the source's moves; its moves.size() when none
    std::size_t convertedMove = 0; // the same for the converted program
    std::string source;            // what the source says: kind, end, centre ("nothing: the program ends")
    std::string converted;         // the same for the converted program
    double distance = 0.0; // the largest distance between the two moves' points (ends, starts, centres)
    std::optional<WordComment> likelyCause; // a source comment read as words, at or before the place
};

struct CheckWarning {
    enum class Kind { CompensationDirection, CommentReadAsWords };
    Kind kind;
    int32_t line; // of the converted program for CompensationDirection, of the source otherwise
    std::string text;
};

struct PathCheckResult {
    std::size_t moves = 0; // points compared
    std::vector<ApproachNote> approaches;
    std::optional<Divergence> divergence;
    std::vector<CheckWarning> warnings;

    bool samePath() const { return !divergence; }
};

// Compares the points that the tool visits in the source and in the converted program, in order.
// A straight move that ends where the tool already is (within the tolerance) adds no point; a
// compensation block is a straight move like any other. Straight moves compare kind and end
// point, arcs their direction, start, end, centre and whether they are full circles. Where the
// programs differ only in the end points of compensation blocks and agree again at the next
// point, that is an approach note. Warnings: every source comment read as words, and, where the
// target writes them as a direction (VM), compensation blocks of the converted program whose I and
// J do not point along the direction of travel at the start of the next move.
// One pass over both paths.
PathCheckResult checkPath(const Toolpath& source, const Toolpath& converted, Dialect target,
                          const PathTolerance& tolerance);

// A number as the reports write it: at most four decimals, no trailing zeros ("12.5", "-0.0004").
std::string formatPathNumber(double value);

// The report of a check as prelvan-cli prints it: "same path (N moves)" with the approach notes,
// or the first divergence; then the approach notes and the warnings, of each at most `limit`
// lines and then how many more.
std::string describeCheck(const PathCheckResult& result, std::size_t limit);

} // namespace prelvan

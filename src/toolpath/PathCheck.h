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

// One program's piece of path where the programs part, for a report in words of its own.
struct DivergentPiece {
    MoveKind kind = MoveKind::Rapid;
    bool compensation = false; // it starts at a compensation block
    bool fullCircle = false;
    PathPoint start;
    PathPoint end;
    double centreX = 0.0; // arcs only
    double centreY = 0.0;
};

// A compensation block of the converted program whose I and J disagree with its next move, where
// the source's block agrees with its own (or carries no direction): the words as the converted
// program writes them and where the move leaves towards, as leadInWords and leadInTowards say.
struct LeadInDivergence {
    int32_t nextLine = 0;
    std::string words;
    std::string towards;
};

// The first place where the programs visit different points, or a lead-in that points elsewhere
// (`leadIn`: the lines and moves are then the compensation blocks'). A side that has run out of
// moves has no move there (line 0).
struct Divergence {
    int32_t sourceLine = 0;
    int32_t convertedLine = 0;
    std::size_t sourceMove = 0;                // index into the source's moves; its moves.size() when none
    std::size_t convertedMove = 0;             // the same for the converted program
    std::optional<DivergentPiece> sourcePiece; // none where the program has ended
    std::optional<DivergentPiece> convertedPiece;
    double distance = 0.0; // the largest distance between the two moves' points (ends, starts, centres)
    std::optional<LeadInDivergence> leadIn;
};

struct PathCheckResult {
    std::size_t moves = 0; // pieces compared
    std::optional<Divergence> divergence;
    std::vector<Finding> warnings; // the source's findings

    bool samePath() const { return !divergence; }
};

// Compares the pieces of path that the tool follows in the source and in the converted program,
// in order. A compensation block is a move like any other. A straight move that ends where the
// tool already is (within the tolerance) is left out, and so is an arc whose radius is within the
// tolerance (it is taken as a straight move: a point, not a circle). Then consecutive straight
// moves of one kind (rapid or feed) that run on along one line are one piece, so a move written as
// two is the same path. Straight pieces compare kind and end point (X, Y and Z), arcs their
// direction, start, end, centre and whether they are full circles.
// Then the compensation blocks, paired in order: the first judged block of the converted program
// that disagrees with its next move, where the source's block of the same place does not, is a
// divergence too; the earlier of the two in the converted text is reported. Warnings: the
// source's own findings. One pass over both paths.
PathCheckResult checkPath(const Toolpath& source, const Toolpath& converted, Dialect target,
                          const PathTolerance& tolerance);

// What a check says in the end, the same in the CLI and the window: the same path; a divergence;
// or the same path read past findings of the source, which proves nothing ("not verified").
enum class CheckVerdict { Same, Differs, NotVerified };
CheckVerdict checkVerdict(const PathCheckResult& result);

// A number as the reports write it: at most four decimals, no trailing zeros ("12.5", "-0.0004").
std::string formatPathNumber(double value);

} // namespace prelvan

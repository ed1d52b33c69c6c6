#pragma once

#include "common/WorkLineList.h"
#include "toolpath/Dialect.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace prelvan {

// The moves of a program text as the controller reads it (see BlockWords), in the unit itself
// whatever the dialect (a VM value is divided by 1000). A line that is a program marker ("%", "$")
// or holds no coordinate is no move.
//
// Motion is modal: G0 rapid, G1 line, G2 clockwise arc, G3 counter-clockwise arc, G0 until one is
// given. G90 and G91 are modal too: under G91 X, Y and Z are increments from the current point.
// The start point is 0,0,0 and a coordinate left out keeps its value; Z counts for every move, so
// an arc that changes Z is a helix. A block with G41 or G42 (a compensation block) is a straight
// move to its point (its I and J are a direction, kept in `compensations`, where VM and MAYAK
// programs have it judged against the next move). An arc block needs
// one of X, Y, I, J or R. With R the arc is the shorter one for a positive radius and the longer
// one for a negative radius (R wins over I and J); otherwise an I or J left out means an offset of
// 0 from the start point on that axis (in MAYAK, whose I and J are absolute, the start point's
// coordinate). An I/J arc whose end equals its start is a full circle; an R arc without a chord
// is a straight move (only Z can change).

struct PathPoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

enum class MoveKind : uint8_t { Rapid, Feed, ArcCw, ArcCcw };

inline bool isArc(MoveKind kind)
{
    return kind == MoveKind::ArcCw || kind == MoveKind::ArcCcw;
}

// One move; it starts where the move before it ends (the first at 0,0,0).
struct Move {
    PathPoint end;
    double centreX = 0.0; // arcs only: the centre's absolute coordinates
    double centreY = 0.0;
    int32_t line = 0; // 1-based line of the text it came from
    MoveKind kind = MoveKind::Rapid;
    bool compensation = false; // the block contains "G41" or "G42"
};

// What is wrong in a program by itself; `text` without the line number.
struct Finding {
    enum class Kind { ArcOffCircle, RadiusTooShort, Incremental, UnreadableNumber, Undrawable, LeadIn };
    Kind kind;
    int32_t line;
    // What a front end quotes when it words the finding, numbers already written: the radius
    // at the start and at the end (ArcOffCircle), the radius and half the chord (RadiusTooShort),
    // the letter and the number (UnreadableNumber), the block's I and J and where the next move
    // leaves towards (LeadIn, whose next move is on `nextLine`).
    std::string first, second;
    bool outOfRange = false; // UnreadableNumber: a number beyond the range of numbers
    int32_t nextLine = 0;
};

// A compensation block's I and J as written (in the unit): the direction in which the next move
// leaves, from which the controller places the cutter on its side of the contour.
//
// In VM and MAYAK the block is judged against its next block: the first line after it that names
// X, Y, I, J or R outside comments (a line with "%" or "$" ends the search), an arc when the motion
// code in force there is G2 or G3 and it names I, J or R. Where that block moves in XY by more than
// the dialect's resolution and is no arc a controller refuses (its end off its circle, its R too
// short), its start direction (an arc's tangent) is `towards`; the block agrees when every
// component of it of at least 0.1 % of its length is given by I or J, not as 0, with its sign. Only
// signs count: VM truncates. PC compensation blocks carry no direction and are not judged.
struct CompensationWords {
    std::size_t move; // index into moves
    int32_t line = 0;
    bool hasI = false;
    bool hasJ = false;
    double i = 0.0;
    double j = 0.0;
    int32_t nextLine = 0; // of the next block; 0 where there is nothing to judge
    double towardsX = 0.0;
    double towardsY = 0.0;
    bool agrees = true;

    bool judged() const { return nextLine > 0; }
};

// A judged block's I and J as the program writes them, a missing one as 0 ("I0 J-10000"), and the
// signs of the components its next move has ("+X −Y").
std::string leadInWords(const CompensationWords& words, Dialect dialect);
std::string leadInTowards(const CompensationWords& words);

// Smallest box around the path in X and Y, start point and arcs' extents included.
struct PathBounds {
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    void add(double x, double y);
};

// Depth and the lengths and time of the moves, gathered as the path is read. Lengths run along the
// path, in the unit: a straight move in X, Y and Z, an arc along its curve (a helix with its rise).
// F is modal and taken as written, the unit per minute, in every dialect (the conversions copy it
// unchanged); a feed move is timed at the F in force, and one made before any F above 0 is not.
// Rapids are not timed: their speed is the machine's.
struct PathTotals {
    double minZ = 0.0, maxZ = 0.0; // the start point included
    double rapidLength = 0.0;
    double feedLength = 0.0; // lines, arcs and compensation moves
    double feedMinutes = 0.0;
    double untimedFeedLength = 0.0; // the part of feedLength made without F
};

struct Toolpath {
    std::vector<Move> moves; // in the order of the text
    std::vector<Finding> findings;
    std::vector<CompensationWords> compensations;
    PathBounds bounds;
    PathTotals totals;

    PathPoint start(std::size_t move) const { return move == 0 ? PathPoint{} : moves[move - 1].end; }
    bool fullCircle(std::size_t move) const;
    // Index of the first move that came from `line` or a later line; moves.size() when none.
    std::size_t firstMoveFromLine(int32_t line) const;
};

// Reads the moves of a program text (code page 1251; lines end at CR LF, lone CR or lone LF).
// Total: any bytes give a path, with a finding, in the order of the lines, for
//   - each number that cannot be read (the word is then taken as left out);
//   - each arc whose end lies off its circle, or whose R is shorter than half its chord, by more
//     than 0.001 of the unit (1 thousandth in VM); such an R arc is drawn as a half circle;
//   - each block with G91 (the conversions read coordinates as absolute);
//   - each move whose values reach beyond the range of numbers (its end, centre, extent or length),
//     or that takes the path's extent beyond it: it is left out and the tool stays where it was;
//   - in VM and MAYAK, each compensation block whose I and J disagree with its next move.
// One pass over the text. hint, if given, is applied to the moves' buffer.
Toolpath readToolpath(std::string_view text, Dialect dialect, BufferHint hint = nullptr);

} // namespace prelvan

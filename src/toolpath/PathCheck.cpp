#include "toolpath/PathCheck.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace prelvan {

namespace {

bool near(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance;
}

bool samePoint(const PathPoint& a, const PathPoint& b, double tolerance)
{
    return near(a.x, b.x, tolerance) && near(a.y, b.y, tolerance) && near(a.z, b.z, tolerance);
}

double distance(const PathPoint& a, const PathPoint& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    const double squared = dx * dx + dy * dy + dz * dz;
    // hypot only where the squares overflow: it costs several times a square root
    return std::isfinite(squared) ? std::sqrt(squared) : std::hypot(std::hypot(dx, dy), dz);
}

// One stretch of path that the comparison takes as a whole: an arc, or straight moves of one kind
// along one line.
struct Piece {
    std::size_t first; // its first move
    std::size_t last;  // and its last
    MoveKind kind;
};

// One program's moves as pieces: moves that go nowhere left out, moves along one line joined.
class Pieces {
public:
    Pieces(const Toolpath& path, const PathTolerance& tolerance) : path_(path), tolerance_(tolerance.axis)
    {
        pieces_.reserve(path.moves.size());
        PathPoint at;
        bool open = false; // the last piece is straight and may run on
        for (std::size_t k = 0; k < path.moves.size(); ++k) {
            const Move& move = path.moves[k];
            const PathPoint from = at;
            at = move.end;
            // An arc whose radius is within the tolerance is no circle: a step, if anything.
            const double rx = from.x - move.centreX, ry = from.y - move.centreY;
            const bool arc = isArc(move.kind) && !(rx * rx + ry * ry <= tolerance_ * tolerance_);
            const MoveKind kind = arc || move.kind == MoveKind::Rapid ? move.kind : MoveKind::Feed;
            if (arc) {
                pieces_.push_back({k, k, kind});
                open = false;
                continue;
            }
            if (samePoint(from, move.end, tolerance_))
                continue;
            if (open && pieces_.back().kind == kind && runsOn(move.end)) {
                pieces_.back().last = k;
                continue;
            }
            pieces_.push_back({k, k, kind});
            open = true;
            openFrom_ = from;
            const double length = distance(from, move.end);
            direction_ = {(move.end.x - from.x) / length, (move.end.y - from.y) / length,
                          (move.end.z - from.z) / length};
            reached_ = length;
        }
    }

    std::size_t size() const { return pieces_.size(); }
    MoveKind kind(std::size_t v) const { return pieces_[v].kind; }
    PathPoint from(std::size_t v) const { return path_.start(pieces_[v].first); }
    const PathPoint& to(std::size_t v) const { return path_.moves[pieces_[v].last].end; }
    const Move& move(std::size_t v) const { return path_.moves[pieces_[v].first]; }
    bool fullCircle(std::size_t v) const { return path_.fullCircle(pieces_[v].first); }
    int32_t line(std::size_t v) const { return v < size() ? move(v).line : 0; }
    std::size_t moveIndex(std::size_t v) const { return v < size() ? pieces_[v].first : path_.moves.size(); }
    std::size_t lastMove(std::size_t v) const { return pieces_[v].last; }

    std::optional<DivergentPiece> piece(std::size_t v) const
    {
        if (v >= size())
            return std::nullopt;
        const Move& m = move(v);
        return DivergentPiece{kind(v),   m.compensation, isArc(kind(v)) && fullCircle(v), from(v), to(v),
                              m.centreX, m.centreY};
    }

private:
    // The end lies on the line along which the open piece set out, further on than the piece
    // reaches. Measured against the first direction, not the last end, so that no chain of small
    // turns can bend a piece: every point of it stays within twice the tolerance of its chord.
    bool runsOn(const PathPoint& end)
    {
        const double ex = end.x - openFrom_.x, ey = end.y - openFrom_.y, ez = end.z - openFrom_.z;
        const double along = ex * direction_.x + ey * direction_.y + ez * direction_.z;
        if (!(along > reached_))
            return false;
        const PathPoint foot{openFrom_.x + along * direction_.x, openFrom_.y + along * direction_.y,
                             openFrom_.z + along * direction_.z};
        if (!(distance(foot, end) <= tolerance_))
            return false;
        reached_ = along;
        return true;
    }

    const Toolpath& path_;
    double tolerance_;
    std::vector<Piece> pieces_;
    // the open piece: where it starts, the unit vector it runs along, how far it reaches so far
    PathPoint openFrom_;
    PathPoint direction_;
    double reached_ = 0.0;
};

bool samePiece(const Pieces& s, std::size_t a, const Pieces& c, std::size_t b, const PathTolerance& tolerance)
{
    if (s.kind(a) != c.kind(b) || !samePoint(s.to(a), c.to(b), tolerance.axis))
        return false;
    if (!isArc(s.kind(a)))
        return true;
    const Move& ms = s.move(a);
    const Move& mc = c.move(b);
    return samePoint(s.from(a), c.from(b), tolerance.axis) &&
           near(ms.centreX, mc.centreX, tolerance.centre) && near(ms.centreY, mc.centreY, tolerance.centre) &&
           s.fullCircle(a) == c.fullCircle(b);
}

double pieceDistance(const Pieces& s, std::size_t a, const Pieces& c, std::size_t b)
{
    if (a >= s.size() || b >= c.size())
        return 0.0;
    double d = std::max(distance(s.to(a), c.to(b)), distance(s.from(a), c.from(b)));
    if (isArc(s.kind(a)) && isArc(c.kind(b)))
        d = std::max(
            d, std::hypot(s.move(a).centreX - c.move(b).centreX, s.move(a).centreY - c.move(b).centreY));
    return d;
}

// The next move after `k` that goes somewhere (moves.size() when none).
std::size_t nextGoing(const Toolpath& path, std::size_t k, double tolerance)
{
    while (++k < path.moves.size() && samePoint(path.start(k), path.moves[k].end, tolerance)) {
    }
    return k;
}

// One move as a piece of its own; none past the end of the path.
std::optional<DivergentPiece> movePiece(const Toolpath& path, std::size_t k)
{
    if (k >= path.moves.size())
        return std::nullopt;
    const Move& m = path.moves[k];
    return DivergentPiece{m.kind, m.compensation, false, path.start(k), m.end, m.centreX, m.centreY};
}

// Two straight pieces of one kind from one start that end apart: they are told by the moves where
// they first part, so that a run along one line that is cut short or overshoots names the line that
// does it, not the line the run began at. Moves that go nowhere are passed over.
void pointAtPartingMoves(const Toolpath& source, const Toolpath& converted, const Pieces& s, const Pieces& c,
                         std::size_t k, double tolerance, Divergence& d)
{
    std::size_t a = s.moveIndex(k), b = c.moveIndex(k);
    while (a <= s.lastMove(k) && b <= c.lastMove(k) &&
           samePoint(source.moves[a].end, converted.moves[b].end, tolerance)) {
        a = nextGoing(source, a, tolerance);
        b = nextGoing(converted, b, tolerance);
    }
    d.sourceMove = a;
    d.convertedMove = b;
    d.sourceLine = a < source.moves.size() ? source.moves[a].line : 0;
    d.convertedLine = b < converted.moves.size() ? converted.moves[b].line : 0;
    d.sourcePiece = movePiece(source, a);
    d.convertedPiece = movePiece(converted, b);
    d.distance = d.sourcePiece && d.convertedPiece
                     ? std::max(distance(d.sourcePiece->end, d.convertedPiece->end),
                                distance(d.sourcePiece->start, d.convertedPiece->start))
                     : 0.0;
}

// The first compensation block of the converted program that leads elsewhere than its next move
// where the source's block of the same place does not; converted.compensations.size() when none.
std::size_t firstWrongLeadIn(const Toolpath& source, const Toolpath& converted)
{
    for (std::size_t k = 0; k < converted.compensations.size(); ++k) {
        const CompensationWords& block = converted.compensations[k];
        if (block.agrees)
            continue;
        // the source's own fault is a finding of the source
        const bool sourceWrong = k < source.compensations.size() && !source.compensations[k].agrees;
        if (!sourceWrong)
            return k;
    }
    return converted.compensations.size();
}

void reportLeadIn(const Toolpath& source, const Toolpath& converted, std::size_t k, Dialect target,
                  Divergence& d)
{
    const CompensationWords& block = converted.compensations[k];
    d = Divergence{};
    d.convertedMove = block.move;
    d.convertedLine = block.line;
    d.convertedPiece = movePiece(converted, block.move);
    d.sourceMove = source.moves.size();
    if (k < source.compensations.size()) {
        d.sourceMove = source.compensations[k].move;
        d.sourceLine = source.compensations[k].line;
        d.sourcePiece = movePiece(source, d.sourceMove);
    }
    d.leadIn = LeadInDivergence{block.nextLine, leadInWords(block, target), leadInTowards(block)};
}

} // namespace

PathTolerance defaultTolerance(Dialect target)
{
    return toleranceOf(target == Dialect::Vm ? 0.001 : 0.0005);
}

PathTolerance toleranceOf(double axis)
{
    // binary rounding of the values read must not tip a difference of exactly one step over
    const double slack = 1e-9;
    return {axis + slack, 2.0 * axis + slack};
}

PathCheckResult checkPath(const Toolpath& source, const Toolpath& converted, Dialect target,
                          const PathTolerance& tolerance)
{
    PathCheckResult result;
    const Pieces s(source, tolerance);
    const Pieces c(converted, tolerance);
    std::size_t k = 0;
    while (k < s.size() && k < c.size() && samePiece(s, k, c, k, tolerance))
        ++k;
    if (k < s.size() || k < c.size()) {
        Divergence d;
        d.sourceLine = s.line(k);
        d.convertedLine = c.line(k);
        d.sourceMove = s.moveIndex(k);
        d.convertedMove = c.moveIndex(k);
        d.sourcePiece = s.piece(k);
        d.convertedPiece = c.piece(k);
        d.distance = pieceDistance(s, k, c, k);
        if (k < s.size() && k < c.size() && !isArc(s.kind(k)) && s.kind(k) == c.kind(k) &&
            samePoint(s.from(k), c.from(k), tolerance.axis))
            pointAtPartingMoves(source, converted, s, c, k, tolerance.axis, d);
        result.divergence = std::move(d);
    }
    result.moves = k;
    const std::size_t leadIn = firstWrongLeadIn(source, converted);
    if (leadIn < converted.compensations.size()) {
        const int32_t line = converted.compensations[leadIn].line;
        const auto& d = result.divergence;
        if (!d || d->convertedLine == 0 || line < d->convertedLine) {
            Divergence leadInDivergence;
            reportLeadIn(source, converted, leadIn, target, leadInDivergence);
            result.divergence = std::move(leadInDivergence);
        }
    }

    result.warnings = source.findings;
    return result;
}

CheckVerdict checkVerdict(const PathCheckResult& result)
{
    if (result.divergence)
        return CheckVerdict::Differs;
    return result.warnings.empty() ? CheckVerdict::Same : CheckVerdict::NotVerified;
}

std::string formatPathNumber(double value)
{
    char text[400]; // room for the largest double written out in full
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 4);
    std::string s(text, written.ptr);
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    if (s == "-0")
        s = "0";
    return s;
}

} // namespace prelvan

#include "toolpath/PathCheck.h"

#include "toolpath/ArcGeometry.h"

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

// "X12.5"
std::string word(char letter, double value)
{
    std::string text(1, letter);
    text += formatPathNumber(value);
    return text;
}

double distance(const PathPoint& a, const PathPoint& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// One program's moves as the points the tool visits: straight moves that go nowhere left out.
class Visits {
public:
    Visits(const Toolpath& path, const PathTolerance& tolerance) : path_(path)
    {
        index_.reserve(path.moves.size());
        PathPoint at;
        for (std::size_t k = 0; k < path.moves.size(); ++k) {
            const Move& move = path.moves[k];
            if (isArc(move.kind) || !samePoint(move.end, at, tolerance.axis))
                index_.push_back(k);
            at = move.end;
        }
    }

    std::size_t size() const { return index_.size(); }
    const Move& move(std::size_t v) const { return path_.moves[index_[v]]; }
    PathPoint start(std::size_t v) const { return path_.start(index_[v]); }
    bool fullCircle(std::size_t v) const { return path_.fullCircle(index_[v]); }
    bool straightCompensation(std::size_t v) const { return move(v).compensation && !isArc(move(v).kind); }
    int32_t line(std::size_t v) const { return v < size() ? move(v).line : 0; }
    std::size_t moveIndex(std::size_t v) const { return v < size() ? index_[v] : path_.moves.size(); }

    // Compensation blocks in a row from v on.
    std::size_t chainFrom(std::size_t v) const
    {
        std::size_t n = 0;
        while (v + n < size() && straightCompensation(v + n))
            ++n;
        return n;
    }

    std::string describe(std::size_t v) const
    {
        if (v >= size())
            return "nothing: the program ends";
        const Move& m = move(v);
        std::string text = m.compensation ? "compensation block, " : "";
        const std::string end = word('X', m.end.x) + " " + word('Y', m.end.y) + " " + word('Z', m.end.z);
        switch (m.kind) {
        case MoveKind::Rapid:
            return text + "rapid to " + end;
        case MoveKind::Feed:
            return text + "line to " + end;
        case MoveKind::ArcCw:
        case MoveKind::ArcCcw:
            break;
        }
        const PathPoint from = start(v);
        text += m.kind == MoveKind::ArcCw ? "clockwise " : "counter-clockwise ";
        text += fullCircle(v) ? "full circle at "
                              : "arc from " + word('X', from.x) + " " + word('Y', from.y) + " to ";
        return text + end + ", centre " + word('X', m.centreX) + " " + word('Y', m.centreY);
    }

private:
    const Toolpath& path_;
    std::vector<std::size_t> index_;
};

bool sameMove(const Visits& s, std::size_t a, const Visits& c, std::size_t b, const PathTolerance& tolerance)
{
    const Move& ms = s.move(a);
    const Move& mc = c.move(b);
    if (ms.kind != mc.kind || !samePoint(ms.end, mc.end, tolerance.axis))
        return false;
    if (!isArc(ms.kind))
        return true;
    return samePoint(s.start(a), c.start(b), tolerance.axis) &&
           near(ms.centreX, mc.centreX, tolerance.centre) && near(ms.centreY, mc.centreY, tolerance.centre) &&
           s.fullCircle(a) == c.fullCircle(b);
}

double moveDistance(const Visits& s, std::size_t a, const Visits& c, std::size_t b)
{
    if (a >= s.size() || b >= c.size())
        return 0.0;
    const Move& ms = s.move(a);
    const Move& mc = c.move(b);
    double d = distance(ms.end, mc.end);
    if (isArc(ms.kind) || isArc(mc.kind))
        d = std::max(d, distance(s.start(a), c.start(b)));
    if (isArc(ms.kind) && isArc(mc.kind))
        d = std::max(d, std::hypot(ms.centreX - mc.centreX, ms.centreY - mc.centreY));
    return d;
}

std::optional<WordComment> commentBefore(const Toolpath& source, int32_t line)
{
    const auto& comments = source.wordComments;
    const auto it = line == 0 ? comments.end()
                              : std::upper_bound(comments.begin(), comments.end(), line,
                                                 [](int32_t l, const WordComment& c) { return l < c.line; });
    if (it == comments.begin())
        return std::nullopt;
    return *(it - 1);
}

// Compensation blocks whose I and J do not point where the tool goes next.
void checkCompensationDirections(const Toolpath& converted, const PathTolerance& tolerance,
                                 std::vector<CheckWarning>& warnings)
{
    for (const CompensationWords& words : converted.compensations) {
        if (words.move + 1 >= converted.moves.size())
            continue;
        const Move& block = converted.moves[words.move];
        const Move& next = converted.moves[words.move + 1];
        double dx = next.end.x - block.end.x;
        double dy = next.end.y - block.end.y;
        if (isArc(next.kind))
            arcStartTangent(block.end, next, dx, dy);
        const double length = std::hypot(dx, dy);
        const double written = std::hypot(words.i, words.j);
        const std::string ij = word('I', words.i) + " " + word('J', words.j);
        const std::string along = " the next move (line " + std::to_string(next.line) + ") goes " +
                                  word('X', dx) + " " + word('Y', dy);
        std::string problem;
        if (length <= tolerance.centre) {
            if (written > tolerance.centre)
                problem = ij + " gives a direction, but" + along;
        } else if (written <= tolerance.centre) {
            problem = ij + " gives no direction, but" + along;
        } else {
            const double across = std::fabs(words.i * dy - words.j * dx) / length;
            const double forward = (words.i * dx + words.j * dy) / length;
            if (across > tolerance.centre || forward <= 0.0)
                problem = ij + " does not point along the direction of travel:" + along;
        }
        if (!problem.empty())
            warnings.push_back(
                {CheckWarning::Kind::CompensationDirection, block.line, "compensation block: " + problem});
    }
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
    const Visits s(source, tolerance);
    const Visits c(converted, tolerance);
    std::size_t a = 0, b = 0;
    while (a < s.size() || b < c.size()) {
        if (a < s.size() && b < c.size() && sameMove(s, a, c, b, tolerance)) {
            ++a;
            ++b;
            continue;
        }
        // An approach: compensation blocks in a row on either side, then both programs at the
        // same point again. A side's last compensation block may itself go to that point.
        const std::size_t chainS = s.chainFrom(a);
        const std::size_t chainC = c.chainFrom(b);
        if (chainS + chainC > 0) {
            const std::size_t nextS = a + chainS;
            const std::size_t nextC = b + chainC;
            auto straight = [](const Visits& v, std::size_t k) {
                return k < v.size() && !isArc(v.move(k).kind);
            };
            std::optional<std::pair<std::size_t, std::size_t>> resume;
            if (nextS < s.size() && nextC < c.size() && sameMove(s, nextS, c, nextC, tolerance))
                resume = {nextS + 1, nextC + 1};
            else if (chainC > 0 && straight(s, nextS) &&
                     samePoint(c.move(nextC - 1).end, s.move(nextS).end, tolerance.axis))
                resume = {nextS + 1, nextC};
            else if (chainS > 0 && straight(c, nextC) &&
                     samePoint(s.move(nextS - 1).end, c.move(nextC).end, tolerance.axis))
                resume = {nextS, nextC + 1};
            if (resume) {
                result.approaches.push_back({s.line(a), c.line(b)});
                a = resume->first;
                b = resume->second;
                continue;
            }
        }
        Divergence d;
        d.sourceLine = s.line(a);
        d.convertedLine = c.line(b);
        d.sourceMove = s.moveIndex(a);
        d.convertedMove = c.moveIndex(b);
        d.source = s.describe(a);
        d.converted = c.describe(b);
        d.distance = moveDistance(s, a, c, b);
        d.likelyCause = commentBefore(source, d.sourceLine);
        result.divergence = std::move(d);
        break;
    }
    result.moves = result.divergence ? a : s.size();

    if (target == Dialect::Vm)
        checkCompensationDirections(converted, tolerance, result.warnings);
    for (const WordComment& comment : source.wordComments)
        result.warnings.push_back({CheckWarning::Kind::CommentReadAsWords, comment.line,
                                   "the comment is read as words: " + wordsInComment(comment.comment)});
    return result;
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

std::string describeCheck(const PathCheckResult& result, std::size_t limit)
{
    std::string text;
    if (const auto& d = result.divergence) {
        text += "path differs at source line " + std::to_string(d->sourceLine) + ", converted line " +
                std::to_string(d->convertedLine) + " (after " + std::to_string(result.moves) + " moves)\n";
        text += "  source:    " + d->source + "\n";
        text += "  converted: " + d->converted + "\n";
        text += "  distance:  " + formatPathNumber(d->distance) + "\n";
        if (d->likelyCause)
            text += "  likely cause: the comment " + d->likelyCause->comment + " at source line " +
                    std::to_string(d->likelyCause->line) + " is read as words\n";
    } else {
        text += "same path (" + std::to_string(result.moves) + " moves)\n";
    }
    std::size_t shown = 0;
    for (const ApproachNote& note : result.approaches) {
        if (shown == limit)
            break;
        text += "approach differs at line " + std::to_string(note.sourceLine) + " (converted line " +
                std::to_string(note.convertedLine) + ")\n";
        ++shown;
    }
    if (result.approaches.size() > shown)
        text += std::to_string(result.approaches.size() - shown) + " more approach notes\n";
    shown = 0;
    for (const CheckWarning& w : result.warnings) {
        if (shown == limit)
            break;
        const char* side = w.kind == CheckWarning::Kind::CompensationDirection ? "converted" : "source";
        text += std::string("warning: ") + side + " line " + std::to_string(w.line) + ": " + w.text + "\n";
        ++shown;
    }
    if (result.warnings.size() > shown)
        text += "warning: " + std::to_string(result.warnings.size() - shown) + " more warnings\n";
    return text;
}

} // namespace prelvan

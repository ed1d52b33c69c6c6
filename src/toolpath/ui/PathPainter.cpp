/*
 * Draws a range of toolpath moves as pixel lines. paintMoves maps the moves through the view, cuts
 * visible arcs into chords and hands the lines to one batch per pen, which clips them to the area.
 * The variable `at` carries the drawing's position from move to move. A batch reaches the painter
 * when it is full or goes out of scope, so rapids and feeds are not drawn strictly in program
 * order.
 */
#include "toolpath/ui/PathPainter.h"

#include "toolpath/ArcGeometry.h"

#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace prelvan {

namespace {

// Cuts a line to a rectangle (Liang-Barsky); false when nothing of it is inside. Keeps the
// painter away from coordinates far outside the widget, which a deep zoom gives.
bool clipLine(QPointF& a, QPointF& b, const QRectF& r)
{
    // The part inside runs from t0 to t1, as fractions of the way from a to b. An edge with
    // negative p is crossed inwards and can only raise t0; one with positive p can only lower t1.
    // For x from -10 to 10 and a left edge at 0, p = -20 and q = -10 give t0 = 0.5, so a moves to
    // x = 0.
    double t0 = 0.0, t1 = 1.0;
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int k = 0; k < 4; ++k) {
        // Parallel to this edge: there is no crossing to divide for, and the line is out if it
        // lies beyond the edge.
        if (p[k] == 0.0) {
            if (q[k] < 0.0)
                return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // Both new ends are measured from the old a, which the next line overwrites.
    const QPointF start = a;
    a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    return true;
}

// Lines of one pen, drawn in batches: one drawLines call per few thousand lines.
class LineBatch {
public:
    LineBatch(QPainter& painter, const QPen& pen) : painter_(painter), pen_(pen) { lines_.reserve(kSize); }
    // Draws the last, partly filled batch, so the painter must still be active when the batch goes
    // out of scope.
    ~LineBatch() { flush(); }

    void add(QPointF a, QPointF b, const QRectF& area)
    {
        if (!clipLine(a, b, area))
            return;
        lines_.emplace_back(a, b);
        if (lines_.size() == kSize)
            flush();
    }

    void flush()
    {
        if (lines_.empty())
            return;
        painter_.setPen(pen_);
        painter_.drawLines(lines_.data(), int(lines_.size()));
        lines_.clear();
    }

private:
    static constexpr std::size_t kSize = 4096;
    QPainter& painter_;
    QPen pen_;
    std::vector<QLineF> lines_;
};

bool samePixel(QPointF a, QPointF b)
{
    return std::abs(a.x() - b.x()) < 0.75 && std::abs(a.y() - b.y()) < 0.75;
}

} // namespace

void paintMoves(QPainter& painter, const prelvan::Toolpath& path, std::size_t first, std::size_t last,
                const PlaneView& view, const QRectF& area, const PathPens& pens)
{
    using namespace prelvan;
    LineBatch rapids(painter, pens.rapid);
    LineBatch feeds(painter, pens.feed);
    last = std::min(last, path.moves.size());
    if (first >= last)
        return;
    const PathPoint begin = path.start(first);
    QPointF at = view.toPixel(begin.x, begin.y); // where the drawing stands
    for (std::size_t k = first; k < last; ++k) {
        const Move& m = path.moves[k];
        const QPointF end = view.toPixel(m.end.x, m.end.y);
        // `at` stays put, so the next drawable move continues from the last finite pixel.
        if (!std::isfinite(end.x()) || !std::isfinite(end.y()))
            continue;
        LineBatch& batch = m.kind == MoveKind::Rapid ? rapids : feeds;
        if (isArc(m.kind)) {
            const PathPoint from = path.start(k);
            const double r0 = std::hypot(from.x - m.centreX, from.y - m.centreY);
            const double r1 = std::hypot(m.end.x - m.centreX, m.end.y - m.centreY);
            const double radius = std::max(r0, r1) * view.scale;
            const QPointF centre = view.toPixel(m.centreX, m.centreY);
            // The box holds the whole circle, so an arc may pass this test with its own part
            // outside; its chords are then clipped one by one.
            const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
            if (std::isfinite(radius) && radius >= 1.0 && box.intersects(area)) {
                const double sweep = arcSweep(from, m, path.fullCircle(k));
                const double direction = m.kind == MoveKind::ArcCcw ? 1.0 : -1.0;
                const double a0 = std::atan2(from.y - m.centreY, from.x - m.centreX);
                // Chords within half a pixel of the curve.
                const double step = 2.0 * std::acos(std::max(-1.0, 1.0 - 0.5 / radius));
                // A full circle of radius 100 pixels has a step of about 0.2 radians and gets 32
                // chords. The lower bound keeps one chord for a zero sweep, the upper one limits
                // the work for a huge radius.
                const int chords = int(std::clamp(std::ceil(sweep / step), 1.0, 2048.0));
                QPointF previous = at;
                for (int c = 1; c < chords; ++c) {
                    const double t = double(c) / chords;
                    const double a = a0 + direction * sweep * t;
                    // The radius slides from the start's to the end's, so an arc whose ends
                    // differ, say 5 and 5.1, passes 5.05 halfway and meets its end without a jump.
                    const double r = r0 + (r1 - r0) * t;
                    const QPointF point =
                        view.toPixel(m.centreX + r * std::cos(a), m.centreY + r * std::sin(a));
                    batch.add(previous, point, area);
                    previous = point;
                }
                batch.add(previous, end, area);
                at = end;
                continue;
            }
            if (!box.intersects(area)) {
                at = end;
                continue;
            }
        }
        // Too short to show: the next move draws from where this one started.
        if (samePixel(at, end))
            continue;
        batch.add(at, end, area);
        at = end;
    }
}

} // namespace prelvan

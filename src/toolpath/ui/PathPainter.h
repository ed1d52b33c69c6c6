#pragma once

#include "toolpath/Toolpath.h"

#include <QPen>
#include <QRectF>

#include <cstddef>

class QPainter;

namespace prelvan {

// Where a point of the plane lands on the widget: X to the right, Y up, `scale` pixels per unit,
// the plane point (centreX, centreY) at the pixel `origin`.
struct PlaneView {
    double centreX = 0.0;
    double centreY = 0.0;
    double scale = 1.0;
    QPointF origin;

    QPointF toPixel(double x, double y) const
    {
        return {origin.x() + (x - centreX) * scale, origin.y() - (y - centreY) * scale};
    }
    bool operator==(const PlaneView&) const = default;
};

struct PathPens {
    QPen rapid;
    QPen feed; // lines and arcs
};

// Draws the moves [first, last) of a path as far as they fall into `area` (widget pixels). Only
// what the pixels can show: a straight move that ends in the pixel where the drawing stands is
// merged with the next, an arc smaller than a pixel is a line, an arc is cut into as many chords
// as keep it within half a pixel of its curve, and whatever lies outside the area is skipped.
// One pass over the moves.
void paintMoves(QPainter& painter, const prelvan::Toolpath& path, std::size_t first, std::size_t last,
                const PlaneView& view, const QRectF& area, const PathPens& pens);

} // namespace prelvan

#include "toolpath/SvgPlot.h"

#include "toolpath/ArcGeometry.h"
#include "toolpath/PathCheck.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace prelvan {

namespace {

constexpr double kMargin = 20.0;
constexpr double kScaleBarRoom = 40.0;
// A radius in pixels beyond which an arc's part on the picture is drawn straight.
constexpr double kFlatRadius = 1e9;

std::string px(double v)
{
    char text[400]; // room for any double written out in full
    const auto written = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 2);
    return std::string(text, written.ptr);
}

// The longest round length (1, 2 or 5 times a power of ten) not above `most`.
double roundLength(double most)
{
    const double power = std::pow(10.0, std::floor(std::log10(most)));
    for (const double step : {5.0, 2.0, 1.0})
        if (step * power <= most)
            return step * power;
    return power;
}

class Plotter {
public:
    Plotter(const Toolpath& path, int size) : path_(path)
    {
        const PathBounds& b = path.bounds;
        minX_ = b.minX;
        maxY_ = b.maxY;
        double spanX = b.maxX - b.minX;
        double spanY = b.maxY - b.minY;
        // a path along one axis (or a single point) still gets a drawable box
        const double least = std::max({spanX, spanY, 1e-9}) * 0.02;
        if (spanX < least) {
            minX_ -= (least - spanX) / 2;
            spanX = least;
        }
        if (spanY < least) {
            maxY_ += (least - spanY) / 2;
            spanY = least;
        }
        const double room = std::max(size, 100) - 2 * kMargin;
        scale_ = std::min(room / spanX, room / spanY);
        drawable_ = std::isfinite(scale_) && scale_ > 0 && std::isfinite(spanX * scale_) &&
                    std::isfinite(spanY * scale_);
        // a path whose extent is beyond the range of numbers gets a note of that size instead
        width_ = drawable_ ? std::max(spanX * scale_ + 2 * kMargin, 240.0) : 240.0;
        height_ = drawable_ ? spanY * scale_ + 2 * kMargin + kScaleBarRoom : 2 * kMargin + kScaleBarRoom;
    }

    std::string svg()
    {
        std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + px(width_) + "\" height=\"" +
               px(height_) + "\" viewBox=\"0 0 " + px(width_) + " " + px(height_) + "\">\n";
        out += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
        if (!drawable_) {
            out += "<text x=\"20\" y=\"30\" font-family=\"sans-serif\" font-size=\"12\">the path is too "
                   "large to "
                   "draw</text>\n</svg>\n";
            return out;
        }
        moves(out);
        out += "<circle cx=\"" + px(x(0)) + "\" cy=\"" + px(y(0)) +
               "\" r=\"3\" fill=\"none\" stroke=\"#2e7d32\" stroke-width=\"1.5\"/>\n";
        scaleBar(out);
        out += "</svg>\n";
        return out;
    }

private:
    double x(double v) const { return kMargin + (v - minX_) * scale_; }
    double y(double v) const { return kMargin + (maxY_ - v) * scale_; }

    // Consecutive moves of one kind of stroke share one path element.
    void moves(std::string& out)
    {
        bool open = false;
        bool rapid = false;
        for (std::size_t k = 0; k < path_.moves.size(); ++k) {
            const Move& m = path_.moves[k];
            const PathPoint from = path_.start(k);
            const bool isRapid = m.kind == MoveKind::Rapid;
            if (!isArc(m.kind) && m.end.x == from.x && m.end.y == from.y)
                continue; // nothing to see from above
            if (!open || isRapid != rapid) {
                if (open)
                    out += "\"/>\n";
                out += isRapid ? "<path fill=\"none\" stroke=\"#9e9e9e\" stroke-width=\"1\" "
                                 "stroke-dasharray=\"4 3\" d=\""
                               : "<path fill=\"none\" stroke=\"#1565c0\" stroke-width=\"1.2\" d=\"";
                out += 'M';
                out += px(x(from.x)) + " " + px(y(from.y));
                open = true;
                rapid = isRapid;
            }
            const double r = std::hypot(from.x - m.centreX, from.y - m.centreY) * scale_;
            // an arc whose radius runs far beyond the picture is a straight stroke on it
            if (!isArc(m.kind) || !(r <= kFlatRadius)) {
                out += " L" + px(x(m.end.x)) + " " + px(y(m.end.y));
                continue;
            }
            // Y is flipped onto the page, which keeps how an arc looks; the SVG's positive sweep
            // (flag 1) runs clockwise on the page.
            const char* sweep = m.kind == MoveKind::ArcCw ? "1" : "0";
            const std::string radius = " A" + px(r) + " " + px(r) + " 0 ";
            if (path_.fullCircle(k)) {
                // not 2 * centre - start, which overflows near the range of numbers
                const double oppositeX = m.centreX + (m.centreX - from.x);
                const double oppositeY = m.centreY + (m.centreY - from.y);
                out += radius + "1 " + sweep + " " + px(x(oppositeX)) + " " + px(y(oppositeY));
                out += radius + "1 " + sweep + " " + px(x(from.x)) + " " + px(y(from.y));
            } else {
                const bool large = arcSweep(from, m, false) > std::numbers::pi;
                out += radius + (large ? "1 " : "0 ") + sweep + " " + px(x(m.end.x)) + " " + px(y(m.end.y));
            }
        }
        if (open)
            out += "\"/>\n";
    }

    void scaleBar(std::string& out)
    {
        const double length = roundLength((width_ - 2 * kMargin) / 4 / scale_);
        const double left = kMargin;
        const double right = kMargin + length * scale_;
        const double base = height_ - kScaleBarRoom / 2;
        out += "<path fill=\"none\" stroke=\"black\" stroke-width=\"1.5\" d=\"M" + px(left) + " " +
               px(base - 5) + " L" + px(left) + " " + px(base) + " L" + px(right) + " " + px(base) + " L" +
               px(right) + " " + px(base - 5) + "\"/>\n";
        out += "<text x=\"" + px((left + right) / 2) + "\" y=\"" + px(base + 14) +
               "\" font-family=\"sans-serif\" font-size=\"12\" text-anchor=\"middle\">" +
               formatPathNumber(length) + "</text>\n";
    }

    const Toolpath& path_;
    double minX_ = 0, maxY_ = 0, scale_ = 1, width_ = 0, height_ = 0;
    bool drawable_ = true;
};

} // namespace

std::string plotSvg(const Toolpath& path, int size)
{
    return Plotter(path, size).svg();
}

} // namespace prelvan

#pragma once

#include "toolpath/Toolpath.h"

#include "toolpath/ui/PathPainter.h"
#include "widgets/BackgroundTask.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace prelvan {

// The drawing of a toolpath seen from above (X to the right, Y up): rapids dashed, feeds and arcs
// solid, the start point as a ring. A second path, drawn first in wide grey, shows what a
// conversion started from. The moves of the caret's line stand out, and a marker can point at a
// place (the first divergence).
//
// Zoom with the wheel about the mouse point, pan by dragging, fit() shows the whole path. The paths
// are drawn once per view into an image off the GUI thread, merging moves that fall in one pixel.
// Until the image for a new view is ready the last one is shown moved and scaled to it, and a drag
// draws afresh only when it ends, so a million moves stay smooth.
class BackplotView : public QWidget {
    Q_OBJECT
public:
    explicit BackplotView(QWidget* parent = nullptr);
    ~BackplotView() override;

    // The path of the editor text and the one it was converted from (either may be null). The view
    // is fitted to them unless the user has zoomed or panned since the last fit.
    void setPaths(std::shared_ptr<const prelvan::Toolpath> path,
                  std::shared_ptr<const prelvan::Toolpath> before);
    // Takes the path before the conversion away; the view stays where it is.
    void clearBefore();
    const prelvan::Toolpath* path() const { return path_.get(); }
    const prelvan::Toolpath* before() const { return before_.get(); }

    // Highlights the moves that came from this 1-based line (none when it holds no move).
    void setHighlightLine(int line);
    // Index of the first highlighted move, if any.
    std::optional<std::size_t> highlightedMove() const;

    void setMarker(std::optional<prelvan::PathPoint> point);

    // Widget pixel of a point of the plane, and back.
    QPointF toPixel(double x, double y) const;
    QPointF toPlane(QPointF pixel) const;
    // Index of the move of path() nearest to a widget pixel, if one passes within a few pixels.
    std::optional<std::size_t> moveNear(QPointF pixel) const;
    // Pixels per unit.
    double scale() const { return scale_; }
    // Pixels kept free around a fitted path (below it also the scale bar's band).
    double margin() const;
    // Where the start ring and the scale bar (with its label) are drawn; the bar never covers the ring.
    QRectF startRingRect() const;
    QRectF scaleBarRect() const { return scaleBar().rect; }

    // The image on the screen shows the present paths through the present view.
    bool imageIsCurrent() const { return !image_.isNull() && imageKey_ == currentKey(); }

    QSize sizeHint() const override { return {380, 380}; }

public slots:
    void fit();

signals:
    // A click (not a drag) near a move: its line.
    void moveClicked(int line);
    // An image of the paths for the present view is on the screen.
    void drawn();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    PlaneView planeView() const;
    void requestImage();
    void imageReady(QImage image);
    void drawOverlay(QPainter& painter);
    struct ScaleBar {
        double length = 0.0; // in the unit
        QString label;
        QRectF rect; // null when the scale cannot be shown
    };
    ScaleBar scaleBar() const;
    void drawScaleBar(QPainter& painter);

    std::shared_ptr<const prelvan::Toolpath> path_;
    std::shared_ptr<const prelvan::Toolpath> before_;
    int highlightLine_ = 0;
    std::optional<prelvan::PathPoint> marker_;

    // The plane point at the widget's centre, and pixels per unit.
    double centreX_ = 0.0;
    double centreY_ = 0.0;
    double scale_ = 1.0;
    bool fitted_ = true; // follows the paths until the user zooms or pans
    // What an image shows: the paths of one generation seen through one view.
    struct ImageKey {
        PlaneView view;
        QSize size;
        quint64 paths = 0;
        bool operator==(const ImageKey&) const = default;
    };
    ImageKey currentKey() const;

    quint64 pathsGeneration_ = 0;
    QImage image_; // empty until the first is drawn
    ImageKey imageKey_;
    ImageKey drawingKey_; // of the image being drawn

    bool dragging_ = false;
    bool dragged_ = false;
    QPointF pressPixel_;
    double pressCentreX_ = 0.0;
    double pressCentreY_ = 0.0;
    // One image drawn at a time; the view asks for the next when it is in.
    prelvan::BackgroundTask<QImage> drawing_{*this};
};

} // namespace prelvan

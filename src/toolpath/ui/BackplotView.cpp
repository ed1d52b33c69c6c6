#include "toolpath/ui/BackplotView.h"

#include "toolpath/NearestMove.h"
#include "toolpath/PathCheck.h"
#include "toolpath/ui/PathPainter.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace prelvan {

namespace {

// Pixels kept free around a fitted path: a share of the view, at least this many.
constexpr double kLeastMargin = 20.0;
constexpr double kMarginShare = 0.06;
// The scale bar's longest stretch, and the band below a fitted path that it sits in.
constexpr double kScaleBarLength = 100.0;
constexpr double kScaleBarBand = 22.0;
constexpr double kStartRing = 5.0;     // radius of the start point's ring
constexpr double kPickDistance = 6.0;  // pixels within which a click finds a move
constexpr double kDragThreshold = 4.0; // pixels a press may move and still be a click
// Above this many moves the image is drawn without antialiasing.
constexpr std::size_t kSmoothMoves = 20000;

QPen pen(const QColor& colour, double width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen p(colour, width, style, Qt::FlatCap, Qt::RoundJoin);
    return p;
}

} // namespace

BackplotView::BackplotView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("backplotView"));
    setMinimumSize(120, 120);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::OpenHandCursor);
}

BackplotView::~BackplotView() = default;

void BackplotView::setPaths(std::shared_ptr<const prelvan::Toolpath> path,
                            std::shared_ptr<const prelvan::Toolpath> before)
{
    path_ = std::move(path);
    before_ = std::move(before);
    ++pathsGeneration_;
    if (fitted_)
        fit();
    update();
}

void BackplotView::clearBefore()
{
    if (!before_)
        return;
    before_.reset();
    ++pathsGeneration_;
    update();
}

void BackplotView::setHighlightLine(int line)
{
    if (line == highlightLine_)
        return;
    highlightLine_ = line;
    update();
}

std::optional<std::size_t> BackplotView::highlightedMove() const
{
    if (!path_ || highlightLine_ <= 0)
        return std::nullopt;
    const std::size_t k = path_->firstMoveFromLine(highlightLine_);
    if (k < path_->moves.size() && path_->moves[k].line == highlightLine_)
        return k;
    return std::nullopt;
}

void BackplotView::setMarker(std::optional<prelvan::PathPoint> point)
{
    marker_ = point;
    update();
}

QPointF BackplotView::toPixel(double x, double y) const
{
    return PlaneView{centreX_, centreY_, scale_, QPointF(width() / 2.0, height() / 2.0)}.toPixel(x, y);
}

QPointF BackplotView::toPlane(QPointF pixel) const
{
    return {centreX_ + (pixel.x() - width() / 2.0) / scale_,
            centreY_ - (pixel.y() - height() / 2.0) / scale_};
}

std::optional<std::size_t> BackplotView::moveNear(QPointF pixel) const
{
    if (!path_)
        return std::nullopt;
    const QPointF point = toPlane(pixel);
    return prelvan::nearestMove(*path_, point.x(), point.y(), kPickDistance / scale_);
}

void BackplotView::fit()
{
    fitted_ = true;
    prelvan::PathBounds bounds; // the start point is in every path's bounds
    for (const auto* p : {path_.get(), before_.get()})
        if (p) {
            bounds.add(p->bounds.minX, p->bounds.minY);
            bounds.add(p->bounds.maxX, p->bounds.maxY);
        }
    const double w = std::max(bounds.maxX - bounds.minX, 1e-9);
    const double h = std::max(bounds.maxY - bounds.minY, 1e-9);
    // The path keeps a margin on every side, and the scale bar's band below it.
    const double margin = this->margin();
    const double room = std::max(1.0, std::min(width(), height()) - 2 * margin - kScaleBarBand);
    const double roomX = std::max(1.0, width() - 2 * margin);
    const double roomY = std::max(1.0, height() - 2 * margin - kScaleBarBand);
    double scale = std::min(roomX / w, roomY / h);
    // A single point or a path along one axis: show some room around it.
    if (!std::isfinite(scale) || scale > 1e6)
        scale = room / 10.0;
    // Bounds beyond what a double can span (values near 1e308): as small as a scale goes.
    if (!(scale > 0.0))
        scale = 1e-300;
    scale_ = scale;
    centreX_ = (bounds.minX + bounds.maxX) / 2;
    // The path's middle half a band above the widget's.
    centreY_ = (bounds.minY + bounds.maxY) / 2 - kScaleBarBand / 2 / scale;
    update();
}

void BackplotView::resizeEvent(QResizeEvent*)
{
    if (fitted_)
        fit();
}

namespace {

// The paths as seen through a view, drawn on any thread: the paths are shared and never change.
QImage drawPaths(std::shared_ptr<const prelvan::Toolpath> path,
                 std::shared_ptr<const prelvan::Toolpath> before, PlaneView view, QSize size, qreal ratio)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    const std::size_t moves = (path ? path->moves.size() : 0) + (before ? before->moves.size() : 0);
    painter.setRenderHint(QPainter::Antialiasing, moves <= kSmoothMoves);
    const QRectF area = QRectF(QPointF(), QSizeF(size)).adjusted(-4, -4, 4, 4);
    if (before) {
        const QColor grey(185, 185, 185);
        paintMoves(painter, *before, 0, before->moves.size(), view, area,
                   {pen(grey, 4, Qt::DashLine), pen(grey, 4)});
    }
    if (path)
        paintMoves(painter, *path, 0, path->moves.size(), view, area,
                   {pen(QColor(230, 120, 0), 1, Qt::DashLine), pen(QColor(0, 80, 200), 1.2)});
    return image;
}

} // namespace

PlaneView BackplotView::planeView() const
{
    return {centreX_, centreY_, scale_, QPointF(width() / 2.0, height() / 2.0)};
}

BackplotView::ImageKey BackplotView::currentKey() const
{
    return {planeView(), size(), pathsGeneration_};
}

void BackplotView::requestImage()
{
    drawingKey_ = currentKey();
    drawing_.run([path = path_, before = before_, view = drawingKey_.view, size = drawingKey_.size,
                  ratio = devicePixelRatioF()](
                     const prelvan::CancelCheck&) { return drawPaths(path, before, view, size, ratio); },
                 [this](std::future<QImage>& image) { imageReady(image.get()); });
}

void BackplotView::imageReady(QImage image)
{
    image_ = std::move(image);
    imageKey_ = drawingKey_;
    update(); // asks for the next image if the view has moved on meanwhile
    if (imageKey_ == currentKey())
        emit drawn();
}

void BackplotView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!image_.isNull()) {
        // The last image, moved and scaled to the present view.
        const PlaneView& was = imageKey_.view;
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.translate(width() / 2.0, height() / 2.0);
        painter.scale(scale_ / was.scale, scale_ / was.scale);
        painter.translate((was.centreX - centreX_) * was.scale, (centreY_ - was.centreY) * was.scale);
        painter.drawImage(QPointF(-was.origin.x(), -was.origin.y()), image_);
        painter.restore();
    }
    // One image at a time, the newest view next (the running one repaints when it ends); a drag
    // draws afresh when it ends.
    if (imageKey_ != currentKey() && !dragging_ && !drawing_.isRunning())
        requestImage();
    drawOverlay(painter);
}

void BackplotView::drawOverlay(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    const PlaneView view{centreX_, centreY_, scale_, QPointF(width() / 2.0, height() / 2.0)};
    const QRectF area = QRectF(rect()).adjusted(-4, -4, 4, 4);

    // The start point.
    painter.setPen(pen(QColor(0, 150, 0), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(view.toPixel(0, 0), kStartRing, kStartRing);

    if (const auto first = highlightedMove()) {
        std::size_t last = *first;
        while (last < path_->moves.size() && path_->moves[last].line == highlightLine_)
            ++last;
        const QColor caret(190, 0, 190);
        paintMoves(painter, *path_, *first, last, view, area, {pen(caret, 3, Qt::DashLine), pen(caret, 3)});
        const prelvan::PathPoint& end = path_->moves[last - 1].end;
        painter.setPen(Qt::NoPen);
        painter.setBrush(caret);
        painter.drawEllipse(view.toPixel(end.x, end.y), 4, 4);
    }
    if (marker_) {
        painter.setPen(pen(QColor(220, 0, 0), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(view.toPixel(marker_->x, marker_->y), 9, 9);
    }
    drawScaleBar(painter);
}

double BackplotView::margin() const
{
    return std::max(kLeastMargin, kMarginShare * std::min(width(), height()));
}

QRectF BackplotView::startRingRect() const
{
    const QPointF start = toPixel(0, 0);
    return {start.x() - kStartRing, start.y() - kStartRing, 2 * kStartRing, 2 * kStartRing};
}

BackplotView::ScaleBar BackplotView::scaleBar() const
{
    ScaleBar bar;
    // The longest round length (1, 2 or 5 times a power of ten) that fits: at most a third of the
    // width, so that a corner stays free of it.
    const double most = std::min(kScaleBarLength, std::max(10.0, (width() - 2 * kLeastMargin) / 3)) / scale_;
    if (!std::isfinite(most) || most <= 0.0)
        return bar;
    const double power = std::pow(10.0, std::floor(std::log10(most)));
    bar.length = power;
    for (double step : {2.0, 5.0})
        if (power * step <= most)
            bar.length = power * step;
    bar.label = QString::fromStdString(prelvan::formatPathNumber(bar.length));
    const double pixels = bar.length * scale_;
    const QFontMetricsF metrics(font());
    const QSizeF size(pixels + 4 + metrics.horizontalAdvance(bar.label), std::max(6.0, metrics.height()));
    // Bottom left, where a fitted path leaves it room; any other corner where the start ring lies.
    const double inset = kLeastMargin / 2;
    const QPointF corners[] = {{inset, height() - inset - size.height()},
                               {width() - inset - size.width(), height() - inset - size.height()},
                               {inset, inset},
                               {width() - inset - size.width(), inset}};
    const QRectF ring = startRingRect().adjusted(-3, -3, 3, 3);
    bar.rect = QRectF(corners[0], size);
    for (const QPointF& corner : corners)
        if (!QRectF(corner, size).intersects(ring)) {
            bar.rect = QRectF(corner, size);
            break;
        }
    return bar;
}

void BackplotView::drawScaleBar(QPainter& painter)
{
    const ScaleBar bar = scaleBar();
    if (bar.rect.isNull())
        return;
    const double pixels = bar.length * scale_;
    const QPointF left(bar.rect.left(), bar.rect.bottom() - QFontMetricsF(font()).descent());
    painter.setPen(pen(Qt::black, 1));
    painter.drawLine(left, left + QPointF(pixels, 0));
    painter.drawLine(left, left - QPointF(0, 4));
    painter.drawLine(left + QPointF(pixels, 0), left + QPointF(pixels, -4));
    painter.drawText(left + QPointF(pixels + 4, 0), bar.label);
}

bool BackplotView::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    // Z is not drawn: the tip names the move under the mouse with all three coordinates.
    auto* help = static_cast<QHelpEvent*>(event);
    if (const auto move = moveNear(help->pos())) {
        const prelvan::Move& m = path_->moves[*move];
        auto number = [](double value) { return QString::fromStdString(prelvan::formatPathNumber(value)); };
        QToolTip::showText(help->globalPos(),
                           QStringLiteral("Строка %1: X%2 Y%3 Z%4")
                               .arg(m.line)
                               .arg(number(m.end.x), number(m.end.y), number(m.end.z)),
                           this);
    } else {
        QToolTip::hideText();
    }
    return true;
}

void BackplotView::wheelEvent(QWheelEvent* event)
{
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0.0)
        return;
    const QPointF mouse = event->position();
    const QPointF held = toPlane(mouse);
    scale_ = std::clamp(scale_ * std::pow(1.25, steps), 1e-9, 1e9);
    // The point under the mouse stays there.
    centreX_ = held.x() - (mouse.x() - width() / 2.0) / scale_;
    centreY_ = held.y() + (mouse.y() - height() / 2.0) / scale_;
    fitted_ = false;
    update();
    event->accept();
}

void BackplotView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    dragged_ = false;
    pressPixel_ = event->position();
    pressCentreX_ = centreX_;
    pressCentreY_ = centreY_;
    setCursor(Qt::ClosedHandCursor);
}

void BackplotView::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return;
    const QPointF moved = event->position() - pressPixel_;
    if (!dragged_ && std::max(std::abs(moved.x()), std::abs(moved.y())) < kDragThreshold)
        return;
    dragged_ = true;
    fitted_ = false;
    centreX_ = pressCentreX_ - moved.x() / scale_;
    centreY_ = pressCentreY_ + moved.y() / scale_;
    update();
}

void BackplotView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !dragging_)
        return;
    dragging_ = false;
    setCursor(Qt::OpenHandCursor);
    if (dragged_) {
        update(); // drawn afresh for the new place
        return;
    }
    if (const auto move = moveNear(event->position()))
        emit moveClicked(path_->moves[*move].line);
}

} // namespace prelvan

/*
 * Measures the dialog with its frame, aims it just left of the area's scroll bar strip, then
 * clamps that spot to the usable part of the screen.
 */
#include "widgets/DialogPlace.h"

#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace prelvan {

void placeOver(QWidget& dialog, const QWidget& area)
{
    dialog.adjustSize();
    // The frame is not known before the window is first shown; the title bar's height stands in.
    const int titleBar = dialog.isVisible() ? 0 : dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QSize frame = dialog.frameGeometry().size() + QSize(0, titleBar);
    const int inset = area.style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    const QPoint topLeft = area.mapToGlobal(QPoint(0, 0));
    QPoint place(std::max(topLeft.x(), topLeft.x() + area.width() - inset - frame.width()), topLeft.y() + 8);
    if (const QScreen* screen = area.screen()) {
        const QRect room = screen->availableGeometry();
        // The inner max keeps std::clamp's upper bound from dropping below its lower one, which is
        // undefined; a frame wider than the screen starts at its left edge.
        place.setX(
            std::clamp(place.x(), room.left(), std::max(room.left(), room.right() + 1 - frame.width())));
        place.setY(
            std::clamp(place.y(), room.top(), std::max(room.top(), room.bottom() + 1 - frame.height())));
    }
    dialog.move(place);
}

} // namespace prelvan

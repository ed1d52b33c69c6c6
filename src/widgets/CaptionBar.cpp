/*
 * Draws a title strip across the top of a window and lets the user drag the window by it. An event
 * filter on the window keeps the strip's text, width and colours in step with the window's title,
 * size and activation. A left press first offers the move to the platform; if that is refused, the
 * bar follows the drag itself until the button is released.
 */
#include "widgets/CaptionBar.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWindow>

namespace prelvan {

CaptionBar::CaptionBar(QWidget& window) : QLabel(&window), window_(window)
{
    setObjectName(QStringLiteral("CaptionBar"));
    setAutoFillBackground(true);
    setIndent(4);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setText(window_.windowTitle());
    setGeometry(0, 0, window_.width(), kHeight);
    window_.installEventFilter(this);
    showActive(false);
}

bool CaptionBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window_) {
        switch (event->type()) {
        case QEvent::WindowTitleChange:
            setText(window_.windowTitle());
            break;
        case QEvent::Resize:
            resize(window_.width(), kHeight);
            break;
        case QEvent::ActivationChange:
            showActive(window_.isActiveWindow());
            break;
        default:
            break;
        }
    }
    // The window's events are only observed here: the base filter returns false, so they still
    // reach the window.
    return QLabel::eventFilter(watched, event);
}

void CaptionBar::showActive(bool active)
{
    QPalette colours = palette();
    const QPalette::ColorGroup group = active ? QPalette::Active : QPalette::Inactive;
    // The colours are read from the window's palette, as the label's own has these two roles
    // overwritten at each call.
    colours.setColor(QPalette::Window, window_.palette().color(group, QPalette::Highlight));
    colours.setColor(QPalette::WindowText, window_.palette().color(group, QPalette::HighlightedText));
    setPalette(colours);
}

void CaptionBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QLabel::mousePressEvent(event);
    // The window manager moves it where it can; by hand otherwise.
    if (QWindow* handle = window_.windowHandle(); handle && handle->startSystemMove())
        return;
    dragging_ = true;
    // This offset stays fixed through the drag: a press at (110, 205) with the frame at (100, 200)
    // gives (10, 5), so a pointer at (150, 225) puts the frame at (140, 220).
    grab_ = event->globalPosition().toPoint() - window_.frameGeometry().topLeft();
}

void CaptionBar::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_)
        window_.move(event->globalPosition().toPoint() - grab_);
    QLabel::mouseMoveEvent(event);
}

void CaptionBar::mouseReleaseEvent(QMouseEvent* event)
{
    dragging_ = false;
    QLabel::mouseReleaseEvent(event);
}

} // namespace prelvan

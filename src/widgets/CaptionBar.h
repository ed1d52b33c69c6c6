#pragma once

#include <QLabel>
#include <QPoint>

namespace prelvan {

// The narrow title bar of a frameless window, drawn by the window itself: a window manager may
// put a close box on any title bar it draws, whatever the window asks for, so a window that must
// have none draws its own. It shows the window's title, and a drag on it moves the window.
class CaptionBar : public QLabel {
    Q_OBJECT
public:
    static constexpr int kHeight = 18;

    // Takes the top of `window`, its full width; follows the window's title.
    explicit CaptionBar(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showActive(bool active);

    QWidget& window_;
    bool dragging_ = false;
    QPoint grab_; // where the window was taken, from its top left
};

} // namespace prelvan

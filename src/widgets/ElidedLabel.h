#pragma once

#include <QLabel>

namespace prelvan {

// A one-line label for a path: when its text does not fit, it is shown elided in the middle, and
// the whole text is always its tool tip. text() stays the whole text.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void setText(const QString& text);
    void clear();
    // The text as it is painted at the label's present width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace prelvan

/*
 * Keeps the whole text in QLabel and shortens it at each paint, so a resize needs no extra
 * handling.
 */
#include "widgets/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

namespace prelvan {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {}

void ElidedLabel::setText(const QString& text)
{
    QLabel::setText(text);
    setToolTip(text);
}

void ElidedLabel::clear()
{
    // Goes through this class's setText() because QLabel::clear() would leave the old tool tip.
    setText(QString());
}

QString ElidedLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), shownText(),
                          foregroundRole());
}

} // namespace prelvan

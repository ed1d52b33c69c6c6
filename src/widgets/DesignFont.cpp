#include "widgets/DesignFont.h"

#include <QFontInfo>
#include <QStringList>

#include <cmath>

namespace prelvan {

QFont designFont(const QString& family, int characterHeight, bool bold)
{
    QFont font(family);
    font.setPointSize(static_cast<int>(std::lround(characterHeight * 72.0 / 96.0)));
    font.setBold(bold);
    // The substitutes are wider than the design fonts: take their narrow cut where there is one.
    if (QFontInfo(font).family() != family)
        font.setStretch(QFont::SemiCondensed);
    return font;
}

void installFontSubstitutes()
{
    QFont::insertSubstitutions(
        QStringLiteral("MS Sans Serif"),
        QStringList{QStringLiteral("Microsoft Sans Serif"), QStringLiteral("DejaVu Sans Condensed"),
                    QStringLiteral("Liberation Sans Narrow"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(
        QStringLiteral("Times New Roman"),
        QStringList{QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
}

} // namespace prelvan

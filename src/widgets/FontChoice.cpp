#include "widgets/FontChoice.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include <cmath>

namespace prelvan {

namespace {

// The face's own name for the weight and slant shown: the name fontconfig reports ("Condensed")
// may be one the font database does not list for the face.
QString listedStyle(const QFontInfo& shown)
{
    const QStringList styles = QFontDatabase::styles(shown.family());
    if (styles.contains(shown.styleName()))
        return shown.styleName();
    for (const QString& style : styles)
        if (QFontDatabase::bold(shown.family(), style) == shown.bold() &&
            QFontDatabase::italic(shown.family(), style) == shown.italic())
            return style;
    return shown.styleName();
}

} // namespace

QFont fontForFontDialog(const QFont& font)
{
    const QFontInfo shown(font);
    QFont offered(shown.family());
    offered.setStyleName(listedStyle(shown));
    offered.setPointSizeF(shown.pointSizeF());
    offered.setUnderline(font.underline());
    offered.setStrikeOut(font.strikeOut());
    return offered;
}

QFont fontAfterFontDialog(const QFont& current, const QFont& chosen)
{
    const QFontInfo was(current);
    const QFontInfo now(chosen);
    const bool same = was.family() == now.family() && was.weight() == now.weight() &&
                      was.italic() == now.italic() && std::abs(was.pointSizeF() - now.pointSizeF()) < 0.5 &&
                      current.underline() == chosen.underline() && current.strikeOut() == chosen.strikeOut();
    return same ? current : chosen;
}

} // namespace prelvan

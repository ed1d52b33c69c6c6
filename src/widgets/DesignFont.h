#pragma once

#include <QFont>
#include <QString>

namespace prelvan {

// The windows were laid out for "MS Sans Serif" and "Times New Roman" with character heights in
// pixels at 96 dots per inch. A font of that height, in points so that it scales with the screen
// (11 pixels are 8 points, 13 are 10).
QFont designFont(const QString& family, int characterHeight, bool bold = false);

// Where the design fonts are missing, use narrow ones so the captions fit their design places.
void installFontSubstitutes();

} // namespace prelvan

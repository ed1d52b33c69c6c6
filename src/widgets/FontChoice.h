#pragma once

#include <QFont>

namespace prelvan {

// The font a font dialog is seeded with: the face, style and point size the system really shows
// for `font`. The dialog lists only installed faces and their own style names ("Book", not
// "Condensed"); seeded with a face that is missing or a style it does not list, it falls back to
// the first style it lists, which may be bold italic.
QFont fontForFontDialog(const QFont& font);

// What a font dialog's OK means for an editor that showed `current`: `current` itself, unchanged,
// when the choice is the offered font (the dialog rounds sizes to its own steps), else the choice.
QFont fontAfterFontDialog(const QFont& current, const QFont& chosen);

} // namespace prelvan

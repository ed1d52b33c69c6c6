
class QWidget;

namespace prelvan {

#pragma once

// Puts a dialog window at the top-right corner inside `area` (clear of its vertical scroll bar),
// or at its left edge where the dialog is wider, and keeps it on the area's screen. Dialogs stand
// over the editor this way, and never over panes beside it.
void placeOver(QWidget& dialog, const QWidget& area);

} // namespace prelvan

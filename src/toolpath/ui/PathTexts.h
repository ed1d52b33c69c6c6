#pragma once

#include "toolpath/Toolpath.h"

#include <string>

namespace prelvan {

// The window's wording of a path.

// The figures of a path in one line, as the window shows them under its picture (UTF-8):
// "Габариты X −12.5…140, Y 0…80, Z −5…50 · рабочий ход 1234 мм · холостой 456 мм · ≈ 12 мин".
// Extents to four decimals, lengths to a tenth of the unit, the time to a tenth of a minute below
// ten minutes and to whole minutes above. The time is left out without feed moves; it reads
// "время: нет F" when no feed move is timed, and names the length made without F when only some
// are ("≈ 12 мин (без F 34 мм)").
std::string pathFiguresText(const Toolpath& path);

// A finding as the window words it, without its line (UTF-8): "конец дуги не на её окружности:
// радиус 5 в начале, 5.1 в конце".
std::string findingText(const Finding& finding);

} // namespace prelvan

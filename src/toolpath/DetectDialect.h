#pragma once

#include "toolpath/Dialect.h"

#include <optional>
#include <string_view>

namespace prelvan {

// The dialect a program text reads as, or nothing where the text cannot tell.
//
// The dialect whose reading puts the most arc ends on their circles: I and J relative to the start
// in PC and VM, absolute in MAYAK. VM is told from PC by its whole thousandths: no coordinate is
// written with a ".", and arcs end on their circles only to a thousandth (as truncation leaves
// them); whole values whose arcs are exact read the same in both and cannot tell. Nor can a text
// without arcs that tell one reading from the other, or one whose best reading leaves most arcs
// off their circles.
//
// One pass over the text at most; it stops once the evidence is plain.
std::optional<Dialect> detectDialect(std::string_view text);

// detectDialect on the program's first megabyte of whole lines: evidence enough for the question
// before a conversion, whose run should not wait on a reading of the whole text.
std::optional<Dialect> detectDialectFromStart(std::string_view text);

} // namespace prelvan

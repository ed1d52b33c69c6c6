#pragma once

#include "conversion/Conversion.h"

#include <optional>
#include <string_view>

namespace prelvan {

// The controller dialects of a program text.
//   PC:    values in the unit; I and J relative to the arc's start point.
//   VM:    values in thousandths of the unit; I and J relative to the start point.
//   MAYAK: values in the unit; I and J the centre's absolute coordinates.
enum class Dialect { Pc, Vm, Mayak };

// Command-line names: pc, vm, mayak.
std::optional<Dialect> dialectFromName(std::string_view name);
std::string_view dialectName(Dialect dialect);
// As messages name a dialect: PC, VM, MAYAK.
std::string_view dialectTitle(Dialect dialect);
// As the windows name a dialect: ПК, ВМ, МАЯК (UTF-8).
std::string_view dialectRussianTitle(Dialect dialect);

// The dialects a conversion reads and writes; nothing for ConversionKind::None.
struct DialectPair {
    Dialect from;
    Dialect to;
};
std::optional<DialectPair> conversionDialects(ConversionKind kind);

} // namespace prelvan

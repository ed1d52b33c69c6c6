/*
 * Maps dialects to their names and conversions to the dialects they read and write. The name
 * functions all search one constant table, and the views they return point at string literals, so
 * they stay valid for the whole run.
 */
#include "toolpath/Dialect.h"

namespace prelvan {

namespace {

// Each dialect's names: on the command line, in English messages, in the window.
struct DialectNames {
    Dialect dialect;
    std::string_view name;
    std::string_view title;
    std::string_view russianTitle;
};

// A new dialect needs a row here, or namesOf falls back to the first row and gives it the PC
// names.
constexpr DialectNames kNames[] = {
    {Dialect::Pc, "pc", "PC", "ПК"},
    {Dialect::Vm, "vm", "VM", "ВМ"},
    {Dialect::Mayak, "mayak", "MAYAK", "МАЯК"},
};

const DialectNames& namesOf(Dialect dialect)
{
    for (const DialectNames& names : kNames)
        if (names.dialect == dialect)
            return names;
    return kNames[0];
}

} // namespace

// The match is exact, case included: "vm" is found, "VM" gives nothing.
std::optional<Dialect> dialectFromName(std::string_view name)
{
    for (const DialectNames& names : kNames)
        if (names.name == name)
            return names.dialect;
    return std::nullopt;
}

std::string_view dialectName(Dialect dialect)
{
    return namesOf(dialect).name;
}

std::string_view dialectRussianTitle(Dialect dialect)
{
    return namesOf(dialect).russianTitle;
}

std::string_view dialectTitle(Dialect dialect)
{
    return namesOf(dialect).title;
}

std::optional<DialectPair> conversionDialects(ConversionKind kind)
{
    switch (kind) {
    case ConversionKind::PcToMayak:
        return DialectPair{Dialect::Pc, Dialect::Mayak};
    case ConversionKind::PcToVm:
        return DialectPair{Dialect::Pc, Dialect::Vm};
    case ConversionKind::VmToMayak:
        return DialectPair{Dialect::Vm, Dialect::Mayak};
    case ConversionKind::MayakToVm:
        return DialectPair{Dialect::Mayak, Dialect::Vm};
    // Leaves the switch for the empty result below, as a value outside the enumerators would.
    case ConversionKind::None:
        break;
    }
    return std::nullopt;
}

} // namespace prelvan

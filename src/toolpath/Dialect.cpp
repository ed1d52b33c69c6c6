#include "toolpath/Dialect.h"

namespace prelvan {

std::optional<Dialect> dialectFromName(std::string_view name)
{
    if (name == "pc")
        return Dialect::Pc;
    if (name == "vm")
        return Dialect::Vm;
    if (name == "mayak")
        return Dialect::Mayak;
    return std::nullopt;
}

std::string_view dialectName(Dialect dialect)
{
    switch (dialect) {
    case Dialect::Pc:
        return "pc";
    case Dialect::Vm:
        return "vm";
    case Dialect::Mayak:
        return "mayak";
    }
    return "pc";
}

std::string_view dialectRussianTitle(Dialect dialect)
{
    switch (dialect) {
    case Dialect::Pc:
        return "ПК";
    case Dialect::Vm:
        return "ВМ";
    case Dialect::Mayak:
        return "МАЯК";
    }
    return "ПК";
}

std::string_view dialectTitle(Dialect dialect)
{
    switch (dialect) {
    case Dialect::Pc:
        return "PC";
    case Dialect::Vm:
        return "VM";
    case Dialect::Mayak:
        return "MAYAK";
    }
    return "PC";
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
    case ConversionKind::None:
        break;
    }
    return std::nullopt;
}

} // namespace prelvan

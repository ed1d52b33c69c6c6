#include "conversion/Conversion.h"

#include "conversion/PcToMayak.h"

namespace prelvan {

ConvertBlockRoutine conversionRoutine(ConversionKind kind)
{
    switch (kind) {
    case ConversionKind::PcToMayak:
        return &ConvertPcToMayak;
    case ConversionKind::None:
    case ConversionKind::PcToVm:
    case ConversionKind::VmToMayak:
    case ConversionKind::MayakToVm:
        return nullptr;
    }
    return nullptr;
}

std::optional<ConversionKind> conversionKindFromName(std::string_view name)
{
    if (name == "none")
        return ConversionKind::None;
    if (name == "pc-mayak")
        return ConversionKind::PcToMayak;
    if (name == "pc-vm")
        return ConversionKind::PcToVm;
    if (name == "vm-mayak")
        return ConversionKind::VmToMayak;
    if (name == "mayak-vm")
        return ConversionKind::MayakToVm;
    return std::nullopt;
}

} // namespace prelvan

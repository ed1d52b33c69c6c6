#include "conversion/Conversion.h"

#include "conversion/MayakToVm.h"
#include "conversion/PcToMayak.h"
#include "conversion/PcToVm.h"
#include "conversion/VmToMayak.h"

namespace prelvan {

ConvertBlockRoutine conversionRoutine(ConversionKind kind)
{
    switch (kind) {
    case ConversionKind::PcToMayak:
        return &ConvertPcToMayak;
    case ConversionKind::PcToVm:
        return &ConvertPcToVm;
    case ConversionKind::VmToMayak:
        return &ConvertVmToMayak;
    case ConversionKind::MayakToVm:
        return &ConvertMayakToVm;
    case ConversionKind::None:
        return nullptr;
    }
    return nullptr;
}

PlanBlockRoutine conversionPlanner(ConversionKind kind)
{
    switch (kind) {
    case ConversionKind::PcToMayak:
        return &PlanPcToMayak;
    case ConversionKind::PcToVm:
        return &PlanPcToVm;
    case ConversionKind::VmToMayak:
        return &PlanVmToMayak;
    case ConversionKind::MayakToVm:
        return &PlanMayakToVm;
    case ConversionKind::None:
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

/*
 * Maps each conversion kind to its block converter and word planner through one switch, so both
 * lookups stay paired, and turns command-line names into kinds.
 */
#include "conversion/Conversion.h"

#include "conversion/MayakToVm.h"
#include "conversion/PcToMayak.h"
#include "conversion/PcToVm.h"
#include "conversion/VmToMayak.h"

namespace prelvan {

namespace {

// A conversion's routines: the one that converts a block, and the one that plans its words.
struct ConversionRoutines {
    ConvertBlockRoutine convert = nullptr;
    PlanBlockRoutine plan = nullptr;
};

ConversionRoutines routinesOf(ConversionKind kind)
{
    // There is no default label, so a compiler can warn when a new kind lacks a case.
    switch (kind) {
    case ConversionKind::PcToMayak:
        return {&ConvertPcToMayak, &PlanPcToMayak};
    case ConversionKind::PcToVm:
        return {&ConvertPcToVm, &PlanPcToVm};
    case ConversionKind::VmToMayak:
        return {&ConvertVmToMayak, &PlanVmToMayak};
    case ConversionKind::MayakToVm:
        return {&ConvertMayakToVm, &PlanMayakToVm};
    case ConversionKind::None:
        return {};
    }
    // Reached only by a value outside the enumerators, such as a cast integer; both pointers are
    // then null.
    return {};
}

} // namespace

ConvertBlockRoutine conversionRoutine(ConversionKind kind)
{
    return routinesOf(kind).convert;
}

PlanBlockRoutine conversionPlanner(ConversionKind kind)
{
    return routinesOf(kind).plan;
}

// The match is exact and case-sensitive: "none" yields a kind, while "PC-VM" yields nullopt.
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

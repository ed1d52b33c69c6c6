#pragma once

#include "common/WorkLineList.h"
#include "conversion/BlockLetters.h"
#include "conversion/ConversionState.h"
#include "conversion/NumberReading.h"
#include "conversion/WordPlan.h"

#include <optional>
#include <string>
#include <string_view>

namespace prelvan {

// The conversion chosen for a run (the radio buttons of the parameters window).
enum class ConversionKind { None, PcToMayak, PcToVm, VmToMayak, MayakToVm };

class RunWarnings;

// What the last look ahead from a compensation block found (MotionHelpers.h), in lines of the text
// as WorkLineList::LinesAhead counts them: a compensation block between it and the line found finds
// the same line, and so looks no further than the look before it.
struct LeadInScan {
    int64_t from = -1;     // the compensation block it was made for
    int64_t found = -1;    // the line found; -1: none to the end
    int64_t lastCode = -1; // the last line skipped on the way that holds a motion code
    int motionCode = -1;   // that code
    std::string block{};   // the line found, its comments masked
};

// What a conversion sees of the processing run it is called from.
struct ConversionRun {
    WorkLineList& WorkLines;               // the next block is WorkLines.at(LineIndex + 1) when it exists
    int64_t LineIndex;                     // logical index of the block being converted
    std::string& ValueText;                // working text kept from line to line within the run
    ConversionState& state;                // lives as long as the program
    ConversionKind chosen;                 // decides the VM mode of the next-move helper
    RunWarnings* warnings = nullptr;       // where digits lost to a cut and incremental blocks are said
    int64_t lineNumber = 0;                // of the block in the text the run was given, for warnings
    ValueRead word{};                      // the last word read: ValueText trimmed, with its short decimal
                                           // (empty after a word counted straight from the line)
    const BlockLetters* letters = nullptr; // the letters of the block given, when found already
    BlockPlan plan{};                      // its words planned ahead (WordPlan.h), if any
    std::string rewritten{};               // room a block is rewritten into, swapped with the line
    LeadInScan leadInScan{};               // the last look for the block a lead-in points along
};

// Rewrites one block in place; may append lines to WorkLines; throws ConversionError.
using ConvertBlockRoutine = void (*)(std::string& line, ConversionRun& run);

// The routine of a conversion, or nullptr for None and for conversions not built in.
ConvertBlockRoutine conversionRoutine(ConversionKind kind);
// The routine that plans a block's words for that conversion's routine, or nullptr.
PlanBlockRoutine conversionPlanner(ConversionKind kind);

// Command-line names: none, pc-mayak, pc-vm, vm-mayak, mayak-vm.
std::optional<ConversionKind> conversionKindFromName(std::string_view name);

} // namespace prelvan

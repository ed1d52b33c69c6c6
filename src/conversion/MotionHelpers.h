#pragma once

#include "conversion/Conversion.h"
#include "conversion/ConversionState.h"
#include "conversion/NumberText.h"

#include <string>
#include <string_view>

namespace prelvan {

// The block after the one being converted, as it stands in WorkLines (not yet converted or
// cleaned up), its comments masked: it is only read for its words. When the current block is the last one an
// empty line is appended to WorkLines first and used: it stays in the program text, and an empty next block
// means "no move".
std::string nextBlock(ConversionRun& run);

// Signs of the X and Y components of the direction of travel at the start of the next block's
// arc, from state.ArcI / state.ArcJ (its centre relative to its start point). The arc's direction
// is the block's motion code read as the machine reads it: the last G word of value 0 to 3, so
// "G02" is G2 and "G21" no arc at all. When the block is no G2 or G3 arc, or no row applies
// (ArcI = ArcJ = 0), ArcSignA and ArcSignB keep their values.
//   G3: I>0,J>=0: +1,-1   I<0,J<=0: -1,+1   I<=0,J>0: +1,+1   I>=0,J<0: -1,-1
//   G2: I>=0,J>0: -1,+1   I<=0,J<0: +1,-1   I<0,J>=0: -1,-1   I>0,J<=0: +1,+1
void ResolveArcSigns(std::string_view nextLine, ConversionState& state);

// NextDX / NextDY := the next block's X / Y minus CurX / CurY, 0 for a coordinate it lacks. In
// the VM mode (run.chosen is PcToVm or MayakToVm) the next block is still written in whole units
// while CurX/CurY hold thousandths: its value is scaled by 1000 exactly on the decimal text and
// the difference is rounded once, so X10.001 against CurX 10000 gives exactly 1. The value texts
// are read without a ValueCode test: a bare letter throws ConversionError. Leaves ValuePos and
// ValueCode describing a word of the next line.
void ReadNextMoveDelta(std::string_view nextLine, ConversionRun& run);

} // namespace prelvan

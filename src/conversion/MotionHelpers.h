#pragma once

#include "conversion/Conversion.h"
#include "conversion/ConversionState.h"
#include "conversion/NumberReading.h"

#include <optional>
#include <string>
#include <string_view>

namespace prelvan {

// The block after the one being converted, as it stands in WorkLines (not yet converted or
// cleaned up), its comments masked: it is only read for its words. When the current block is the last one an
// empty line is appended to WorkLines first and used: it stays in the program text, and an empty next block
// means "no move".
std::string nextBlock(ConversionRun& run);

// The block a compensation block's I and J point along: the first line after it that can move in
// XY, one holding outside its comments an X, Y, I, J or R, or a "%" or "$", which ends the look.
// The lines before it (empty, comments, Z, M, S, T, F) move nowhere in XY; without such a line the
// next block is nextBlock()'s. Its motion code is the machine's: its own, else the last one of the
// lines skipped, else the compensation block's, else none. A look that comes upon a line an
// earlier look found reads no line twice (ConversionRun::leadInScan).
struct NextMove {
    std::string block;      // comments masked
    int64_t linesAhead = 1; // its distance from the compensation block
    int motionCode = -1;    // 0 to 3, -1 for none
    // The arc case: the code is G2 or G3 and the block holds an I, J or R.
    bool arc() const;
};
NextMove nextMove(std::string_view compensationBlock, ConversionRun& run);

// The block's motion code as the machine reads it: the last G word with a whole value from 0 to 3
// ("G02" and "G2.0" are G2; G20, G21 and G30 are other codes), or -1 when there is none.
int motionCode(std::string_view block);

// Signs of the X and Y components of the direction of travel at the start of the next block's
// arc of the given motion code, from state.ArcI / state.ArcJ (its centre relative to its start
// point). When the code is no G2 or G3, or no row applies (ArcI = ArcJ = 0), ArcSignA and
// ArcSignB keep their values.
//   G3: I>0,J>=0: +1,-1   I<0,J<=0: -1,+1   I<=0,J>0: +1,+1   I>=0,J<0: -1,-1
//   G2: I>=0,J>0: -1,+1   I<=0,J<0: +1,-1   I<0,J>=0: -1,-1   I>0,J<=0: +1,+1
void ResolveArcSigns(int motionCode, ConversionState& state);

// The centre, relative to the start (sx, sy), of the arc of radius r from there to (ex, ey) in the
// direction of the motion code (2 or 3), as a controller places it: a positive r the shorter arc.
// Nothing when the end is the start. Computed in double exactly so:
//   dx = ex - sx, dy = ey - sy, q = dx*dx + dy*dy, h = sqrt(max(r*r/q - 0.25, 0)),
//   side = (G2 ? 1 : -1) * (r > 0 ? 1 : -1), centre (dx/2 + side*h*dy, dy/2 - side*h*dx)
struct ArcCentre {
    double i = 0.0;
    double j = 0.0;
};
std::optional<ArcCentre> centreOfRadius(double sx, double sy, double ex, double ey, double r, int motionCode);

// NextDX / NextDY := the next block's X / Y minus CurX / CurY, 0 for a coordinate it lacks. In
// the VM mode (run.chosen is PcToVm or MayakToVm) the next block is still written in whole units
// while CurX/CurY hold thousandths: its value is scaled by 1000 exactly on the decimal text and
// the difference is rounded once, so X10.001 against CurX 10000 gives exactly 1. The value texts
// are read without a ValueCode test: a bare letter throws ConversionError. Leaves ValuePos and
// ValueCode describing a word of the next line.
void ReadNextMoveDelta(std::string_view nextLine, ConversionRun& run);

} // namespace prelvan

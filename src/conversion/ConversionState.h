#pragma once

#include <cstdint>

namespace prelvan {

// What the conversions carry from block to block and from run to run. The program owns one
// instance for its whole life; a run resets only ArcI and ArcJ. Coordinates are in the units of
// the conversion's target dialect (thousandths for VM, whole units for MAYAK).
struct ConversionState {
    // Place of the number that the last word read found, and its length code (1: no number).
    int32_t ValuePos = 0;
    int32_t ValueCode = 0;

    double ArcI = 0.0;
    double ArcJ = 0.0;
    double ArcSignA = 0.0;
    double ArcSignB = 0.0;
    double CurX = 0.0;
    double PrevX = 0.0;
    double NextDX = 0.0;
    double CurY = 0.0;
    double PrevY = 0.0;
    double NextDY = 0.0;
    double CurZ = 0.0;
    double CurA = 0.0;
    double CurU = 0.0;
    double CurK = 0.0;
    double CurR = 0.0; // the radius of an arc written with R, kept as Z is
};

} // namespace prelvan

#pragma once

namespace prelvan::stopnoting {

// The part of the stop handling both systems share (StopSignalsNoted): the system's handler asks
// it whether work takes the first stop itself.

// Notes the signal for the work when work is running and no stop was noted before; true if so.
bool noteForWork(int signal);
// Whether work that takes a stop itself is still running.
bool workRunning();

} // namespace prelvan::stopnoting

/*
 * Counts the living StopSignalsNoted objects and keeps the first signal noted while there is one;
 * that signal stays noted after the count falls to 0.
 */
#include "files/StopNoting.h"

#include "files/StopSignals.h"

#include <atomic>

namespace prelvan {

namespace {

std::atomic<int> gNoting{0};
std::atomic<int> gTaken{0};

} // namespace

bool stopnoting::noteForWork(int signal)
{
    int none = 0;
    // The exchange succeeds only from 0, so a second signal gets false.
    return gNoting.load() > 0 && gTaken.compare_exchange_strong(none, signal);
}

bool stopnoting::workRunning()
{
    return gNoting.load() > 0;
}

StopSignalsNoted::StopSignalsNoted()
{
    ++gNoting;
}

StopSignalsNoted::~StopSignalsNoted()
{
    --gNoting;
}

int stopSignalTaken()
{
    return gTaken.load();
}

} // namespace prelvan

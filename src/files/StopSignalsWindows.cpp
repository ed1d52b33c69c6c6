#include "files/StopSignals.h"

#include "files/TemporaryFiles.h"

#include <windows.h>

namespace prelvan {

namespace {

// The status a shell shows for the POSIX signal of the same meaning (128 + the signal), so that
// scripts read a stop alike on both systems.
UINT stopStatus(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
        return 130; // SIGINT
    case CTRL_BREAK_EVENT:
        return 131; // SIGQUIT, the other key of the terminal
    default:
        return 129; // SIGHUP: the console closes, the user logs off, the system shuts down
    }
}

// The system runs it on a thread of its own, so the removal is ordinary code under the lock that
// creating and renaming a temporary file take.
BOOL WINAPI onStop(DWORD event)
{
    removeTemporariesForStop();
    ::ExitProcess(stopStatus(event));
}

} // namespace

// Windows has no SIGPIPE: a write to a pipe without a reader already fails (EPIPE or EINVAL).
void ignoreBrokenPipes() {}

void handleStopAndPipeSignals()
{
    ::SetConsoleCtrlHandler(&onStop, TRUE);
}

} // namespace prelvan

#include "files/StopSignals.h"

#include "files/StopNoting.h"
#include "files/TemporaryFiles.h"

#include <windows.h>

namespace prelvan {

namespace {

// The POSIX signal of the same meaning, so that a stop ends with the status a shell shows for it
// (128 + the signal) and scripts read a stop alike on both systems.
int stopSignal(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
        return 2; // SIGINT
    case CTRL_BREAK_EVENT:
        return 3; // SIGQUIT, the other key of the terminal
    default:
        return 1; // SIGHUP: the console closes, the user logs off, the system shuts down
    }
}

// The system runs it on a thread of its own, so the removal is ordinary code under the lock that
// creating and renaming a temporary file take.
BOOL WINAPI onStop(DWORD event)
{
    const int signal = stopSignal(event);
    if (stopnoting::noteForWork(signal)) {
        if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)
            return TRUE; // the work ends itself
        // The system ends the process when this returns (and after 5 s at most): the work gets
        // what time there is to end first.
        for (int waited = 0; stopnoting::workRunning() && waited < 4000; waited += 20)
            ::Sleep(20);
    }
    removeTemporariesForStop();
    ::ExitProcess(UINT(128 + signal));
}

} // namespace

// Windows has no SIGPIPE: a write to a pipe without a reader already fails (EPIPE or EINVAL).
void ignoreBrokenPipes() {}

void handleStopAndPipeSignals()
{
    ::SetConsoleCtrlHandler(&onStop, TRUE);
}

} // namespace prelvan

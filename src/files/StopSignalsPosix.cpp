/*
 * Turns a stop signal into ordinary code on a thread of its own. The signals are blocked, and a
 * detached thread takes them with sigwait, leaves the stop to running work or else removes the
 * temporary files and ends the process. Threads inherit the mask of their creator, so
 * handleStopAndPipeSignals has to run before other threads start.
 */
#include "files/StopSignals.h"

#include "files/StopNoting.h"
#include "files/TemporaryFiles.h"

#include <system_error>
#include <thread>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace prelvan {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

bool ignoredAtStart(int signal)
{
    // A null new action only asks. Under nohup SIGHUP is ignored, so it stays out of the set.
    struct sigaction action {};
    return ::sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
}

[[noreturn]] void stopOn(sigset_t signals)
{
    int signal = 0;
    for (;;) {
        if (::sigwait(&signals, &signal) != 0)
            continue;
        if (stopnoting::noteForWork(signal))
            continue; // the work ends itself
        break;
    }
    removeTemporariesForStop();
    // Ends the process as the signal itself would have.
    ::signal(signal, SIG_DFL);
    // Still blocked in this thread, the signal would stay pending after raise unless it is
    // unblocked first.
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

} // namespace

void ignoreBrokenPipes()
{
    ::signal(SIGPIPE, SIG_IGN);
}

void handleStopAndPipeSignals()
{
    ignoreBrokenPipes();
    sigset_t signals;
    sigemptyset(&signals);
    bool any = false;
    for (const int signal : kStopSignals) {
        if (!ignoredAtStart(signal)) {
            sigaddset(&signals, signal);
            any = true;
        }
    }
    if (!any || ::pthread_sigmask(SIG_BLOCK, &signals, nullptr) != 0)
        return;
    try {
        std::thread(stopOn, signals).detach();
    } catch (const std::system_error&) {
        ::pthread_sigmask(SIG_UNBLOCK, &signals, nullptr); // a stop then leaves what a kill leaves
    }
}

} // namespace prelvan

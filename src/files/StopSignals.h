#pragma once

namespace prelvan {

// Makes SIGINT, SIGTERM and SIGHUP remove the temporary files the process holds
// (files/TemporaryFiles.h) before it ends as the signal would have ended it (status 128 + the
// signal in a shell), and makes a write to a pipe without a reader fail with EPIPE instead of
// killing the process. A signal ignored when the process started stays ignored (nohup).
// Call it first in main, before any thread is started: the signals are then blocked in every
// thread and taken by a thread of their own, so the removal runs as ordinary code, under the lock
// that creating and renaming a temporary file take, rather than in a signal handler.
void handleStopAndPipeSignals();

// Work that must end by itself on a stop, to leave a device as it found it (a transfer closes its
// port and puts the port's settings back): while one of these lives, the first stop signal is
// only noted, for stopSignalTaken() to tell the work, which then ends and returns 128 + the
// signal. A second signal ends the process at once, as above.
class StopSignalsNoted {
public:
    StopSignalsNoted();
    ~StopSignalsNoted();
    StopSignalsNoted(const StopSignalsNoted&) = delete;
    StopSignalsNoted& operator=(const StopSignalsNoted&) = delete;
};
// The stop signal noted so far, or 0.
int stopSignalTaken();

// Only the second part of it: a write to a pipe without a reader fails with EPIPE. For a run that
// starts no thread and holds no temporary file (--help, --version).
void ignoreBrokenPipes();

} // namespace prelvan

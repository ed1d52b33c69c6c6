#pragma once

#include "transfer/Framing.h"
#include "transfer/JobControls.h"
#include "transfer/PortFailure.h"
#include "transfer/PortSettings.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace prelvan::transfer {

class SerialPort;

// Why the send is not moving on.
enum class SendPause {
    None,
    WaitingForStart, // the start is after the controller's XON, or after a delay
    Xoff,            // the controller sent DC3
    Cts,             // the controller holds CTS low
};

struct SendProgress {
    std::int64_t line = 0; // lines sent whole
    std::int64_t totalLines = 0;
    std::uint64_t bytes = 0; // bytes handed to the port, leader and line ends included
    std::uint64_t totalBytes = 0;
    std::chrono::milliseconds elapsed{0};
    // At the rate so far; nothing before there is a rate.
    std::optional<std::chrono::milliseconds> remaining;
    SendPause pause = SendPause::None;
};

enum class SendEnd {
    Done,
    Refused,   // a byte that 7 data bits cannot carry, or a leader or trailer text that is not
               // valid: nothing was sent
    PortError, // the port could not be opened or set up: nothing was sent
    PortLost,  // the port failed or went away during the send
    Cancelled,
};

struct SendResult {
    SendEnd end = SendEnd::Done;
    SendProgress progress; // how far it got
    PortFailure failure;   // with PortError and PortLost
    // With Refused: the 1-based line of the first byte above 0x7F (0 for the leader or trailer)
    // and that byte; or invalidText with a leader or trailer that has a bad escape.
    std::int64_t refusedLine = 0;
    unsigned char refusedByte = 0;
    bool invalidText = false;
};

// Sends a program to the controller. The text is read where it lies (a mapped file or the
// editor's bytes), never copied whole; its lines end at CR LF, a lone CR or a lone LF and go out
// with the framing's line end. The text must outlive the job. Run it on a thread of its own; cancel() and the
// progress callback work across threads.
class SendJob : public JobControls<SendProgress> {
public:
    SendJob(PortSettings settings, Framing framing, std::string_view program);

    // Checks the text, opens the port, sends, drains, closes the port (its settings put back).
    SendResult run();
    // The same on a port the caller opened with the same settings.
    SendResult run(SerialPort& port);

    // The check run() makes first: Refused with the line and byte, or Done.
    SendResult check() const;

private:
    struct Sender;

    PortSettings settings_;
    Framing framing_;
    std::string_view program_;
};

} // namespace prelvan::transfer

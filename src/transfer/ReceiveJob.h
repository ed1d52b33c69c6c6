#pragma once

#include "transfer/JobControls.h"
#include "transfer/PortFailure.h"
#include "transfer/PortSettings.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace prelvan::transfer {

class SerialPort;

// What ends a reception that goes well.
enum class ReceiveEndMark {
    Percent,        // the closing "%"
    M30ThenPercent, // a "%" after a line with M30 or M02
    Idle,           // only the idle time-out
};

struct ReceiveOptions {
    bool discardBeforePercent = false; // drop everything before the first "%"
    ReceiveEndMark endMark = ReceiveEndMark::Percent;
    // Silence after the first byte that ends the reception (with any end mark).
    std::chrono::milliseconds idleTimeout{10000};

    bool operator==(const ReceiveOptions&) const = default;
};

std::string_view endMarkName(ReceiveEndMark mark); // "percent", "m30", "idle"
std::optional<ReceiveEndMark> endMarkNamed(std::string_view name);

struct ReceiveProgress {
    bool waitingForFirstByte = true;
    std::uint64_t bytes = 0; // as they came, before cleaning
    std::int64_t lines = 0;  // lines of the cleaned program so far
    std::chrono::milliseconds elapsed{0};
};

// Why the reception ended. Whatever came is kept in every case.
enum class ReceiveEnd {
    EndMark,       // the chosen end came: the program is complete
    IdleBeforeEnd, // silence after the first byte, before the end mark
    Cancelled,
    PortError, // the port could not be opened or set up: nothing came
    PortLost,  // the port failed or went away during the reception
};

struct ReceiveResult {
    ReceiveEnd end = ReceiveEnd::EndMark;
    std::string program; // cleaned (transfer/ReceivedText.h), code page 1251 as it came
    ReceiveProgress progress;
    PortFailure failure; // with PortError and PortLost

    bool complete() const { return end == ReceiveEnd::EndMark; }
};

// Takes a program from the controller. Run it on a thread of its own; cancel() and the
// progress callback work across threads.
class ReceiveJob : public JobControls<ReceiveProgress> {
public:
    ReceiveJob(PortSettings settings, ReceiveOptions options);

    // Opens the port, receives, closes the port (its settings put back).
    ReceiveResult run();
    ReceiveResult run(SerialPort& port);

private:
    PortSettings settings_;
    ReceiveOptions options_;
};

} // namespace prelvan::transfer

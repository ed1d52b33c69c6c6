/*
 * Receives a program over a serial port and tells why the reception ended. One loop reads in short
 * slices and hands the bytes to a ReceivedText, which cleans them and watches for the end mark.
 * The loop stops on cancel, a port failure, the end mark or silence after the first byte, and each
 * of these ways out passes through the same closing steps. The words for the end marks are here
 * too.
 */
#include "transfer/ReceiveJob.h"

#include "transfer/ReceivedText.h"
#include "transfer/SerialPort.h"

#include <array>
#include <utility>

namespace prelvan::transfer {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The longest wait between two looks at cancel.
constexpr milliseconds kSlice{10};

} // namespace

std::string_view endMarkName(ReceiveEndMark mark)
{
    switch (mark) {
    case ReceiveEndMark::Percent:
        return "percent";
    case ReceiveEndMark::M30ThenPercent:
        return "m30";
    case ReceiveEndMark::Idle:
        return "idle";
    }
    return "percent";
}

std::optional<ReceiveEndMark> endMarkNamed(std::string_view name)
{
    for (const ReceiveEndMark mark :
         {ReceiveEndMark::Percent, ReceiveEndMark::M30ThenPercent, ReceiveEndMark::Idle})
        if (endMarkName(mark) == name)
            return mark;
    return std::nullopt;
}

ReceiveJob::ReceiveJob(PortSettings settings, ReceiveOptions options)
    : settings_(std::move(settings)), options_(options)
{
}

ReceiveResult ReceiveJob::run()
{
    PortFailure failure;
    const std::unique_ptr<SerialPort> port = openSerialPort(settings_, failure);
    if (!port) {
        ReceiveResult result;
        result.end = ReceiveEnd::PortError;
        result.failure = failure;
        return result;
    }
    return run(*port);
}

ReceiveResult ReceiveJob::run(SerialPort& port)
{
    const auto started = Clock::now();
    ReceivedText text(options_);
    ReceiveResult result;
    ReceiveProgress& progress = result.progress;
    Clock::time_point lastByte{};
    Clock::time_point lastReport{};
    // Calls the callback at most once per progressInterval_ unless forced; the line count and
    // elapsed time are refreshed only here, just before the call.
    const auto report = [&](bool force) {
        const auto now = Clock::now();
        if (!progress_ || (!force && now - lastReport < progressInterval_))
            return;
        lastReport = now;
        progress.lines = text.lines();
        progress.elapsed = std::chrono::duration_cast<milliseconds>(now - started);
        progress_(progress);
    };
    report(true);
    std::array<char, 4096> buffer{};
    for (;;) {
        if (cancelled()) {
            result.end = ReceiveEnd::Cancelled;
            break;
        }
        // Waits at most one slice, so a cancel is noticed soon even on a silent line.
        const SerialPort::Io got = port.read(buffer, kSlice);
        if (got.failure) {
            result.end = ReceiveEnd::PortLost;
            result.failure = got.failure;
            break;
        }
        const auto now = Clock::now();
        if (got.bytes > 0) {
            lastByte = now;
            progress.waitingForFirstByte = false;
            progress.bytes += got.bytes;
            // Bytes behind the end mark in the same read are dropped by take, though
            // progress.bytes has counted them.
            text.take({buffer.data(), got.bytes});
            if (text.ended()) {
                result.end = ReceiveEnd::EndMark;
                break;
            }
            report(false);
        } else if (!progress.waitingForFirstByte && now - lastByte >= options_.idleTimeout) {
            // Silence counts only once a byte has come; before that the job waits until cancelled
            // or the port fails. With the default time-out, 10 s of silence completes an Idle
            // reception but leaves the others at IdleBeforeEnd.
            result.end =
                options_.endMark == ReceiveEndMark::Idle ? ReceiveEnd::EndMark : ReceiveEnd::IdleBeforeEnd;
            break;
        }
    }
    // What came before a cancel or a failure is kept as well. The count is taken after finish,
    // which may add the last, unended line.
    result.program = text.finish();
    progress.lines = text.lines();
    report(true);
    return result;
}

} // namespace prelvan::transfer

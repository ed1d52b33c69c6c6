/*
 * Sends a program over a serial port with its leader, trailer and line ends. SendJob::check first
 * works out the totals and refuses what the settings cannot carry; then a Sender waits for the
 * start, stages the bytes in small pieces and writes them under the chosen flow control. The
 * Sender's waits keep reading the port, so that DC1, DC3, a cancel and a lost port are noticed
 * while nothing is being written. Its steps return false once the send is over, with the reason
 * already in the shared result.
 */
#include "transfer/SendJob.h"

#include "transfer/SerialPort.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <thread>
#include <utility>

namespace prelvan::transfer {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr char kXon = 0x11;  // DC1
constexpr char kXoff = 0x13; // DC3
// Bytes handed to the system in one write. Few, so that an XOFF read between two writes stops
// the send soon.
constexpr std::size_t kPieceBytes = 256;
// What the system may hold unsent (a real port's output queue) before the next write: a queue
// the size of the system's buffer would go on for seconds after an XOFF at 9600 baud.
constexpr std::size_t kInFlightBytes = 64;
// The longest wait between two looks at cancel.
constexpr milliseconds kSlice{10};

milliseconds since(Clock::time_point start)
{
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

// The end of the line that starts at `from`: the first CR or LF, or the text's end.
std::size_t lineEnd(std::string_view text, std::size_t from)
{
    for (std::size_t i = from; i < text.size(); ++i)
        if (text[i] == '\r' || text[i] == '\n')
            return i;
    return text.size();
}

// The length of the line break at `at` (CR LF is one).
std::size_t breakLength(std::string_view text, std::size_t at)
{
    // At the end of the text there is no break to skip. This lets the loops over lines finish
    // after a last line without one.
    if (at >= text.size())
        return 0;
    return text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
}

// What one pass over the program finds. Lines count from 1, so a firstHighLine of 0 means that no
// byte above 0x7F was found.
struct ProgramShape {
    std::int64_t lines = 0;
    std::uint64_t lineBytes = 0; // without the breaks
    std::int64_t firstHighLine = 0;
    unsigned char firstHighByte = 0;
};

// Splits the text just as sendProgram does, so that the totals agree with what is sent: "A", CR
// LF, "B" gives 2 lines and 2 line bytes.
ProgramShape shapeOf(std::string_view text)
{
    ProgramShape shape;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = lineEnd(text, at);
        ++shape.lines;
        shape.lineBytes += end - at;
        if (shape.firstHighLine == 0) {
            const auto high = std::find_if(text.begin() + at, text.begin() + end,
                                           [](char c) { return static_cast<unsigned char>(c) > 0x7F; });
            if (high != text.begin() + end) {
                shape.firstHighLine = shape.lines;
                shape.firstHighByte = static_cast<unsigned char>(*high);
            }
        }
        at = end + breakLength(text, end);
    }
    return shape;
}

// The pointer leads into the given bytes and is valid only as long as they are.
const char* firstHigh(std::string_view bytes)
{
    const auto high =
        std::find_if(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) > 0x7F; });
    return high == bytes.end() ? nullptr : &*high;
}

} // namespace

// One send on an open port: the bytes staged in small pieces and written as the controller
// lets them go.
struct SendJob::Sender {
    Sender(const SendJob& sendJob, SerialPort& serialPort) : job(sendJob), port(serialPort) {}

    const SendJob& job;
    SerialPort& port;
    SendResult result;
    std::array<char, kPieceBytes> stage{};
    std::size_t staged = 0;
    std::int64_t linesStaged = 0;
    // xoff follows the latest DC1 or DC3, while sawXon stays set once a DC1 has come.
    bool xoff = false;
    bool sawXon = false;
    Clock::time_point started = Clock::now();
    // Set when the port first takes bytes, so that the wait for the start does not spoil the
    // estimate of the time left.
    std::optional<Clock::time_point> firstByte;
    Clock::time_point lastReport{};

    SendProgress& progress() { return result.progress; }

    void report(bool force)
    {
        const auto now = Clock::now();
        if (!job.progress_ || (!force && now - lastReport < job.progressInterval_))
            return;
        lastReport = now;
        SendProgress& p = progress();
        p.elapsed = since(started);
        if (firstByte && p.bytes > 0) {
            // The estimate assumes the average rate so far, pauses included: 1000 of 5000 bytes in
            // 2 s leave 4000 * 2 / 1000 = 8 s.
            const auto sending = std::chrono::duration<double>(now - *firstByte).count();
            const double left = double(p.totalBytes - p.bytes) * sending / double(p.bytes);
            p.remaining = milliseconds(static_cast<std::int64_t>(left * 1000));
        }
        job.progress_(p);
    }

    // Reports at once, but only when the state changes, so that flush may call it on every pass
    // without flooding the callback.
    void setPause(SendPause pause)
    {
        if (progress().pause == pause)
            return;
        progress().pause = pause;
        report(true);
    }

    // Returning false lets a step record the reason and stop in one statement; callers just pass
    // the false on.
    bool fail(SendEnd end, PortFailure failure = {})
    {
        result.end = end;
        result.failure = std::move(failure);
        return false;
    }

    // Reads what the controller sent, waiting at most `wait`: DC3 holds the send, DC1 lets it go.
    bool readInput(milliseconds wait)
    {
        std::array<char, 64> input{};
        const SerialPort::Io got = port.read(input, wait);
        if (got.failure)
            return fail(SendEnd::PortLost, got.failure);
        // A start on DC1 needs these bytes read even when the flow control is not XonXoff. Other
        // input is dropped.
        if (job.settings_.flow == FlowControl::XonXoff || job.framing_.start == StartMode::AfterXon) {
            for (std::size_t i = 0; i < got.bytes; ++i) {
                if (input[i] == kXoff)
                    xoff = true;
                else if (input[i] == kXon) {
                    xoff = false;
                    sawXon = true;
                }
            }
        }
        return true;
    }

    bool stillOn() { return job.cancelled() ? fail(SendEnd::Cancelled) : true; }

    // Waits `span` (a delay) or, with none, for the controller's first DC1.
    bool waitForStart(std::optional<milliseconds> span)
    {
        setPause(SendPause::WaitingForStart);
        const auto until = Clock::now() + span.value_or(milliseconds(0));
        // With a span the clock decides; without one only a DC1 ends the wait, however long it
        // takes, unless the job is cancelled or the port fails.
        while (span ? Clock::now() < until : !sawXon) {
            if (!stillOn() || !readInput(kSlice))
                return false;
        }
        xoff = false;
        setPause(SendPause::None);
        return true;
    }

    // Writes the staged bytes while the controller lets them go; no time-out while it holds them.
    bool flush()
    {
        std::size_t done = 0;
        while (done < staged) {
            // Input is read before every write, without waiting, so that a DC3 already received
            // holds the next piece.
            if (!stillOn() || !readInput(milliseconds(0)))
                return false;
            // Under another flow control a DC3 is noted by readInput but does not hold the send.
            if (xoff && job.settings_.flow == FlowControl::XonXoff) {
                setPause(SendPause::Xoff);
                // Waiting a slice here keeps the loop from spinning while held, and the DC1 that
                // releases it arrives through this read.
                if (!readInput(kSlice))
                    return false;
                continue;
            }
            if (job.settings_.flow == FlowControl::RtsCts && !port.clearToSend()) {
                setPause(SendPause::Cts);
                if (!readInput(kSlice))
                    return false;
                continue;
            }
            setPause(SendPause::None);
            // A piece is written only when at most 64 bytes are queued, so about 320 can be under
            // way at once. At 9600 baud and 10 bits a byte that is a third of a second.
            if (port.outputQueued() > kInFlightBytes) {
                if (!readInput(milliseconds(1)))
                    return false;
                continue;
            }
            const SerialPort::Io wrote = port.write({stage.data() + done, staged - done}, kSlice);
            if (wrote.failure)
                return fail(SendEnd::PortLost, wrote.failure);
            if (wrote.bytes > 0 && !firstByte)
                firstByte = Clock::now();
            // The port may take only part of the piece; the next pass goes on with the rest, after
            // looking at cancel and flow control again.
            done += wrote.bytes;
            progress().bytes += wrote.bytes;
            report(false);
        }
        staged = 0;
        // linesStaged counts a line only after its line end was staged, so the reported line never
        // runs ahead of the bytes handed over.
        progress().line = linesStaged;
        return true;
    }

    // Writes only when the stage is full: 300 bytes put on an empty stage send 256 and leave 44
    // staged. Whoever needs the rest to go out has to call flush.
    bool put(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const std::size_t room = std::min(stage.size() - staged, bytes.size());
            std::memcpy(stage.data() + staged, bytes.data(), room);
            staged += room;
            bytes.remove_prefix(room);
            if (staged == stage.size() && !flush())
                return false;
        }
        return true;
    }

    bool pauseAfterLine()
    {
        // The line has to be handed to the port before its delay starts; otherwise it would still
        // be staged while the time runs.
        if (!flush())
            return false;
        const auto until = Clock::now() + milliseconds(job.framing_.lineDelayMs);
        while (Clock::now() < until) {
            // The rest of the delay is rounded up, because a remainder below 1 ms cut to zero
            // would make the loop poll without waiting.
            if (!stillOn() ||
                !readInput(std::min(kSlice, std::chrono::ceil<milliseconds>(until - Clock::now()))))
                return false;
        }
        return true;
    }

    bool sendProgram()
    {
        const std::string_view text = job.program_;
        const std::string_view eol = lineEndBytes(job.framing_.lineEnd);
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t end = lineEnd(text, at);
            // The program's own breaks are replaced by the framing's line end, and a last line
            // without a break gets one too. check counts the bytes in the same way.
            if (!put(text.substr(at, end - at)) || !put(eol))
                return false;
            ++linesStaged;
            if (job.framing_.lineDelayMs > 0 && !pauseAfterLine())
                return false;
            at = end + breakLength(text, end);
        }
        return true;
    }

    // Waits until the system has put every byte on the line.
    bool drain()
    {
        // Reading goes on while the queue empties, so a cancel or a port failure in the last bytes
        // still ends the send with its own reason.
        while (port.outputQueued() > 0) {
            if (!stillOn() || !readInput(milliseconds(2)))
                return false;
        }
        return true;
    }

    void run(const std::string& leader, const std::string& trailer, std::int64_t lines, std::uint64_t bytes)
    {
        progress().totalLines = lines;
        progress().totalBytes = bytes;
        // Tells the totals before the wait for the start, which may be long.
        report(true);
        const Framing& framing = job.framing_;
        if (framing.start == StartMode::AfterXon && !waitForStart(std::nullopt))
            return;
        if (framing.start == StartMode::AfterDelay && !waitForStart(milliseconds(framing.startDelayMs)))
            return;
        // The order matters: put may leave bytes staged, flush hands them to the port, and only
        // then can an empty queue mean that everything has gone. The first step that fails skips
        // the others and keeps its reason in the result.
        if (!put(leader) || !sendProgram() || !put(trailer) || !flush() || !drain())
            return;
        result.end = SendEnd::Done;
    }
};

SendJob::SendJob(PortSettings settings, Framing framing, std::string_view program)
    : settings_(std::move(settings)), framing_(std::move(framing)), program_(program)
{
}

// Needs no port, so a program can be refused before the device is touched. The totals are filled
// in even when a byte is refused, but not totalBytes when the leader or trailer gives no bytes.
SendResult SendJob::check() const
{
    SendResult result;
    const ProgramShape shape = shapeOf(program_);
    result.progress.totalLines = shape.lines;
    const auto leader = leaderBytes(framing_);
    const auto trailer = trailerBytes(framing_);
    if (!leader || !trailer) {
        result.end = SendEnd::Refused;
        result.invalidText = true;
        return result;
    }
    // With a two-byte line end, 2 lines holding 2 bytes in all make 2 + 2 * 2 = 6 bytes, plus
    // leader and trailer.
    result.progress.totalBytes = leader->size() + shape.lineBytes +
                                 std::uint64_t(shape.lines) * lineEndBytes(framing_.lineEnd).size() +
                                 trailer->size();
    // Seven data bits cannot carry a byte above 0x7F; with eight there is nothing further to
    // check.
    if (settings_.dataBits >= 8)
        return result;
    // The leader and trailer are framing of our own: a byte there is named with line 0.
    for (const std::string* framing : {&*leader, &*trailer}) {
        if (const char* high = firstHigh(*framing)) {
            result.end = SendEnd::Refused;
            result.refusedByte = static_cast<unsigned char>(*high);
            return result;
        }
    }
    if (shape.firstHighLine > 0) {
        result.end = SendEnd::Refused;
        result.refusedLine = shape.firstHighLine;
        result.refusedByte = shape.firstHighByte;
    }
    return result;
}

SendResult SendJob::run()
{
    SendResult checked = check();
    if (checked.end != SendEnd::Done)
        return checked;
    PortFailure failure;
    const std::unique_ptr<SerialPort> port = openSerialPort(settings_, failure);
    if (!port) {
        // The checked result is reused, so the totals stay known when the port does not open.
        checked.end = SendEnd::PortError;
        checked.failure = failure;
        return checked;
    }
    return run(*port);
}

SendResult SendJob::run(SerialPort& port)
{
    const SendResult checked = check();
    if (checked.end != SendEnd::Done)
        return checked;
    Sender sender(*this, port);
    // Both may be dereferenced because check has refused the job when either one is empty.
    sender.run(*leaderBytes(framing_), *trailerBytes(framing_), checked.progress.totalLines,
               checked.progress.totalBytes);
    // After a cancel, bytes still queued in the system would otherwise go on to the controller.
    if (sender.result.end == SendEnd::Cancelled)
        port.discardOutput();
    // A send can end while held, so the pause is cleared before the last report, which is forced
    // to bring the final numbers.
    sender.setPause(SendPause::None);
    sender.report(true);
    return sender.result;
}

} // namespace prelvan::transfer

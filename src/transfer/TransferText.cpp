/*
 * Turns the progress, results and failures of sends and receives into text for the user. Each
 * switch on an end, a pause or a failure kind picks a shared wording and hands it the figures. A
 * port that could not be opened or set up is worded by portFailureText, while a port lost during a
 * transfer gets a wording that also says how far the transfer got. Nothing is kept between calls.
 */
#include "transfer/TransferText.h"

#include "common/Cp1251Characters.h"
#include "common/UserMessages.h"
#include "files/PathBytes.h"

#include <cerrno>
#include <cstdio>

namespace prelvan::transfer {

namespace {

// "0:05", "12:40", "3:02:15".
std::string durationText(std::chrono::milliseconds span)
{
    // Worked through for 10935000 ms: 10935 s is 3 hours, 182 minutes in all leave 2 past the
    // hour, and 15 seconds remain, so "3:02:15".
    const long long seconds = span.count() / 1000;
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

std::string reasonText(const PortFailure& failure)
{
    // ENOENT keeps the system's own text even where a Russian one exists, as does an error with no
    // Russian wording. The result is empty when that text is empty.
    const std::optional<std::string_view> russian = russianSystemReason(failure.error);
    if (russian && failure.error != ENOENT)
        return std::string(*russian);
    return failure.reason;
}

} // namespace

std::string pauseText(SendPause pause)
{
    switch (pause) {
    case SendPause::None:
        return {};
    case SendPause::WaitingForStart:
        return std::string(kWaitingForStartText);
    case SendPause::Xoff:
        return std::string(kPauseXoffText);
    case SendPause::Cts:
        return std::string(kPauseCtsText);
    }
    // Reached only with a value outside the enum. The switches here have no default, so a compiler
    // that checks enums can point out an enumerator left without a case.
    return {};
}

std::string sendProgressText(const SendProgress& progress)
{
    // The prelvan:: is needed: inside this namespace the plain name finds the function being
    // defined and hides the shared one. The same holds for receiveProgressText and
    // profileProblemText below. An empty last text means there is no rate yet to tell the
    // remaining time from.
    std::string text = prelvan::sendProgressText(
        progress.line, progress.totalLines, progress.bytes, durationText(progress.elapsed),
        progress.remaining ? durationText(*progress.remaining) : std::string());
    if (progress.pause != SendPause::None)
        text += ". " + pauseText(progress.pause);
    return text;
}

std::string sendResultText(const SendResult& result, const PortSettings& settings)
{
    const SendProgress& p = result.progress;
    switch (result.end) {
    case SendEnd::Done:
        return sendDoneText(p.line, p.bytes, durationText(p.elapsed));
    case SendEnd::Refused:
        // Tested first, because with a bad escape the refused line and byte carry no meaning.
        if (result.invalidText)
            return std::string(kFramingTextInvalid);
        // A line of 0, for a byte in the leader or trailer, is passed on as it is.
        return sevenBitRefusedText(result.refusedLine, characterForMessage(result.refusedByte));
    case SendEnd::PortError:
        return portFailureText(result.failure);
    case SendEnd::PortLost:
        return sendPortLostText(settings.device, reasonText(result.failure), p.line, p.totalLines);
    case SendEnd::Cancelled:
        return sendCancelledText(p.line, p.totalLines);
    }
    return {};
}

std::string receiveProgressText(const ReceiveProgress& progress)
{
    // Before the first byte there are no figures worth showing, so the waiting text stands alone.
    if (progress.waitingForFirstByte)
        return std::string(kWaitingForDataText);
    return prelvan::receiveProgressText(progress.bytes, progress.lines, durationText(progress.elapsed));
}

std::string receiveResultText(const ReceiveResult& result)
{
    const ReceiveProgress& p = result.progress;
    switch (result.end) {
    case ReceiveEnd::EndMark:
        return receiveDoneText(p.lines, p.bytes);
    case ReceiveEnd::IdleBeforeEnd:
        return receiveIdleText(p.lines, p.bytes);
    case ReceiveEnd::Cancelled:
        return receiveCancelledText(p.lines, p.bytes);
    case ReceiveEnd::PortError:
        return portFailureText(result.failure);
    case ReceiveEnd::PortLost:
        // No settings are passed in here, unlike for a send, so the device name must have been
        // filled in by whoever built the failure.
        return receivePortLostText(result.failure.device, reasonText(result.failure), p.lines, p.bytes);
    }
    return {};
}

std::string portFailureText(const PortFailure& failure)
{
    // The system's own text goes with ours, in brackets.
    const auto withSystem = [&failure](std::string_view ours) {
        // Without a system text the brackets are left out too. The lambda holds the failure by
        // reference and is used only within this call.
        return failure.reason.empty() ? std::string(ours) : std::string(ours) + " (" + failure.reason + ")";
    };
    switch (failure.kind) {
    case PortFailure::Kind::None:
        return {};
    case PortFailure::Kind::Missing:
        return portOpenFailedText(failure.device, withSystem(kNoSuchDeviceReason));
    case PortFailure::Kind::Busy:
        return portOpenFailedText(failure.device, withSystem(kPortBusyReason));
    case PortFailure::Kind::NoPermission:
        return portOpenFailedText(failure.device, withSystem(kPortNoAccessReason));
    case PortFailure::Kind::NotASerialPort:
        return portOpenFailedText(failure.device, withSystem(kNotASerialPortReason));
    case PortFailure::Kind::SettingRefused:
        // The system's text is the reason here, with ours only when it is empty. failure.setting
        // must be set by whoever reports the refusal, or the message names the wrong setting.
        return portSettingRefusedText(failure.device, failure.setting,
                                      failure.reason.empty() ? std::string(kSettingKeptReason)
                                                             : failure.reason);
    case PortFailure::Kind::OpenFailed:
    case PortFailure::Kind::Lost:
    case PortFailure::Kind::IoFailed:
        // These kinds have no fixed reason of ours, so reasonText supplies it: the Russian wording
        // where it applies, else the system's text without brackets.
        return portOpenFailedText(failure.device, reasonText(failure));
    }
    return {};
}

std::string profileProblemText(const FilePath& file, const ProfileProblem& problem)
{
    return prelvan::profileProblemText(bytesOfPath(file), problem.line, problem.profile, problem.what);
}

std::string characterForMessage(unsigned char byte)
{
    return cp1251CharacterUtf8(byte);
}

} // namespace prelvan::transfer

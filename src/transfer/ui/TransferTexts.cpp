/*
 * Turns the states and results of a transfer, and the problems of a profiles file, into sentences
 * for the user. Each public function picks a wording by the kind or end it is given and fills it
 * with figures, a device name or a reason; the helpers above them phrase the parts. Port failures
 * met before a transfer gets going share portFailureText(), while a port lost midway is worded by
 * the result functions, which also know how far the transfer got. Nothing here keeps state, and an
 * empty string means there is nothing to say.
 */
#include "transfer/ui/TransferTexts.h"

#include "files/PathBytes.h"
#include "widgets/WindowTexts.h"

#include <cerrno>

namespace prelvan::transfer {

namespace {

// The catalog's Russian text wins over the reason stored in the failure, except for ENOENT, where
// the stored reason is used even if the catalog has an entry.
std::string reasonText(const PortFailure& failure)
{
    const std::optional<std::string_view> russian = russianSystemReason(failure.error);
    if (russian && failure.error != ENOENT)
        return std::string(*russian);
    return failure.reason;
}

// "биты данных 7".
std::string settingText(const PortFailure& failure)
{
    std::string_view name;
    switch (failure.setting) {
    case PortSetting::None:
        break;
    case PortSetting::Baud:
        name = kBaudSetting;
        break;
    case PortSetting::DataBits:
        name = kDataBitsSetting;
        break;
    case PortSetting::Parity:
        name = kParitySetting;
        break;
    case PortSetting::StopBits:
        name = kStopBitsSetting;
        break;
    case PortSetting::Flow:
        name = kFlowSetting;
        break;
    case PortSetting::RawMode:
        // Raw mode is no setting with a value, so it returns before the name and value are joined
        // below.
        return std::string(kRawModeSetting);
    }
    return std::string(name) + " " + failure.settingValue;
}

std::string problemText(const ProfileProblem& problem)
{
    switch (problem.kind) {
    case ProfileProblem::Kind::Duplicate:
        return std::string(kProfileDuplicate);
    case ProfileProblem::Kind::BadHeading:
        return std::string(kProfileBadHeading);
    case ProfileProblem::Kind::BadLine:
        return std::string(kProfileBadLine);
    case ProfileProblem::Kind::UnknownKey:
        return profileUnknownKey(problem.key);
    case ProfileProblem::Kind::BadValue:
        // The one kind that needs both key and value; it leaves the switch for the return at the
        // end, which also gives the function a result on every path.
        break;
    }
    return profileBadValue(problem.key, problem.value);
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
    return {};
}

std::string sendProgressText(const SendProgress& progress)
{
    // The qualified name is needed: inside this namespace the plain one finds the function being
    // defined, which hides the outer one that does the wording. An empty last argument stands for
    // an estimate that is not there yet.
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
        // Two refusals share this end. A leader or trailer text that is not valid has no line or
        // character to point at, so it is told apart first.
        if (result.invalidText)
            return std::string(kFramingTextInvalid);
        return sevenBitRefusedText(result.refusedLine, characterForMessage(result.refusedByte));
    case SendEnd::PortError:
        return portFailureText(result.failure);
    case SendEnd::PortLost:
        // The device comes from the settings here, while receiveResultText(), which gets no
        // settings, takes it from the failure.
        return sendPortLostText(settings.device, reasonText(result.failure), p.line, p.totalLines);
    case SendEnd::Cancelled:
        return sendCancelledText(p.line, p.totalLines);
    }
    return {};
}

// Until the first byte has come there are no figures worth showing, so the waiting text stands in
// for them.
std::string receiveProgressText(const ReceiveProgress& progress)
{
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
        return receivePortLostText(result.failure.device, reasonText(result.failure), p.lines, p.bytes);
    }
    return {};
}

std::string portFailureText(const PortFailure& failure)
{
    // The system's own text goes with ours, in brackets.
    const auto withSystem = [&failure](std::string_view ours) {
        // With a system reason of "Device busy" the wording "X" becomes "X (Device busy)"; without
        // one the brackets are left out.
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
        // A setting can be refused with no reason from the system; a fixed text then fills the
        // place of the cause.
        return portSettingRefusedText(failure.device, settingText(failure),
                                      failure.reason.empty() ? std::string(kSettingKeptReason)
                                                             : failure.reason);
    // A port lost or failing in use gets the wording of a failed opening when it arrives here; the
    // callers that handle PortLost themselves do not pass through this case.
    case PortFailure::Kind::OpenFailed:
    case PortFailure::Kind::Lost:
    case PortFailure::Kind::IoFailed:
        return portOpenFailedText(failure.device, reasonText(failure));
    }
    return {};
}

std::string profileProblemText(const FilePath& file, const ProfileProblem& problem)
{
    return prelvan::profileProblemText(bytesOfPath(file), problem.line, problem.profile,
                                       problemText(problem));
}

} // namespace prelvan::transfer

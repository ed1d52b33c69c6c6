/*
 * Turns the kinds and figures that the core reports (file failures, conversion warnings, path
 * findings, states and ends of a transfer) into the English words of the command line. Nothing
 * here prints: the text goes back to the caller, which picks the stream. Most functions are a
 * switch over an enum where some cases return their own words and the rest leave by break to the
 * code after it. Larger texts are put together from smaller ones, as the check report is from
 * finding and piece texts, and the send and receive results from the port failure text. Only the
 * check report adds line ends.
 */
#include "cli/CliTexts.h"

#include "conversion/MessageText.h"
#include "files/PathBytes.h"
#include "transfer/TransferFigures.h"

#include <optional>

namespace prelvan::cli {

namespace {

// Written as appends: GCC 12 warns falsely (-Wrestrict) on a short literal + std::string.
std::string inQuotes(std::string_view text)
{
    // The text goes in as it is, with no escaping, so a quote inside it shows as one more quote.
    std::string result("'");
    result += text;
    result += '\'';
    return result;
}

std::string_view actionText(FileAction action)
{
    switch (action) {
    case FileAction::Open:
        return "cannot open file";
    case FileAction::Read:
        return "cannot read file";
    case FileAction::Write:
        // Write leaves the switch for the last return, so the function ends in a return on every
        // path. There is no default label, which lets a compiler warn when a new action has no
        // case; the other switches here are built the same way.
        break;
    }
    return "cannot write file";
}

// "X12.5"
std::string word(char letter, double value)
{
    // Round brackets matter: they make a string of one letter, while braces would make a list of
    // two characters, 1 and the letter.
    std::string text(1, letter);
    text += numberForMessage(formatPathNumber(value));
    return text;
}

// Shared by findingText and checkReportText, so a lead-in reads the same as a warning and as a
// divergence. nextLine is the line of the move that follows the compensation block.
std::string leadInText(std::string_view words, int64_t nextLine, std::string_view towards)
{
    return "the compensation block gives " + std::string(words) + ", the next move (line " +
           std::to_string(nextLine) + ") leaves towards " + std::string(towards);
}

} // namespace

// Only the System case takes its words from the result; the others are worded here. With size 300
// and limit 200, FileTooLarge gives "the file of 300 bytes is larger than the limit of 200 bytes",
// while DataTooLarge shows the limit alone and does not read the size.
std::string fileReasonText(const FileResult& result)
{
    switch (result.problem) {
    case FileProblem::System:
        return result.systemReason();
    case FileProblem::FileTooLarge:
        return "the file of " + std::to_string(result.size) + " bytes is larger than the limit of " +
               std::to_string(result.limit) + " bytes";
    case FileProblem::DataTooLarge:
        return "the data pass the limit of " + std::to_string(result.limit) + " bytes";
    case FileProblem::ReadOnly:
        return "the file is read-only";
    case FileProblem::NotARegularFile:
        return "not a regular file but a device or a pipe";
    case FileProblem::ChangedWhileRead:
        break;
    }
    return "the file changed while it was read";
}

// The action and the problem are worded apart and then joined, so any pair of them gives a
// sentence: Read with ChangedWhileRead on a.nc gives "cannot read file a.nc: the file changed
// while it was read".
std::string fileFailureText(const FileResult& result)
{
    return std::string(actionText(result.action)) + " " + bytesOfPath(result.path) + ": " +
           fileReasonText(result);
}

std::string badNumberText(std::string_view shown, int64_t readByLine)
{
    std::string reason = inQuotes(shown) + " is not a valid number";
    // 0 means that no earlier block read the number, so lines passed here must count from 1.
    if (readByLine != 0)
        reason += ", read by the block before it (line " + std::to_string(readByLine) + ")";
    return reason;
}

std::string runWarningText(const RunWarning& warning)
{
    std::string text = "line " + std::to_string(warning.line) + ": ";
    switch (warning.kind) {
    case RunWarning::Kind::NumberCut:
        return text + "number cut to ten characters: " + warning.full + " -> " + warning.written;
    case RunWarning::Kind::IncrementalBlock:
        return text + "G91: incremental X and Y are converted as absolute coordinates";
    case RunWarning::Kind::AbsoluteAfterG91:
        return text + "G90 after G91: the conversion's current point is not the machine's";
    }
    // Reached only by a kind with no case above, which then shows its line number and nothing
    // more.
    return text;
}

std::string runWarningCountText(int64_t count)
{
    // Only 1 takes the singular, so 0 gives "0 warnings in all".
    return std::to_string(count) + (count == 1 ? " warning" : " warnings") + " in all";
}

// The fields first and second mean different things by kind: two radii for ArcOffCircle, the place
// and the unreadable text for UnreadableNumber, the words and the direction for LeadIn. Whoever
// fills a Finding must follow the order used here. For example, first "X", second "1e999" and
// outOfRange set give "X: '1e999' is beyond the range of numbers". The finding's own line is left
// to the caller, as checkReportText does.
std::string findingText(const Finding& finding)
{
    switch (finding.kind) {
    case Finding::Kind::ArcOffCircle:
        return "arc end point is not on its circle (radius " + finding.first + " at the start, " +
               finding.second + " at the end)";
    case Finding::Kind::RadiusTooShort:
        return "arc radius " + finding.first + " is shorter than half its chord (" + finding.second + ")";
    case Finding::Kind::Incremental:
        return "G91: X, Y and Z are increments from here on";
    case Finding::Kind::UnreadableNumber:
        return finding.first + ": " + inQuotes(finding.second) + " " +
               (finding.outOfRange ? "is beyond the range of numbers" : "is not a valid number");
    case Finding::Kind::Undrawable:
        return "the move cannot be drawn: its values reach beyond the range of numbers; it is left out";
    case Finding::Kind::LeadIn:
        break;
    }
    return leadInText(finding.first, finding.nextLine, finding.second);
}

std::string pathPieceText(const std::optional<DivergentPiece>& piece)
{
    if (!piece)
        return "nothing: the program ends";
    const DivergentPiece& p = *piece;
    std::string text = p.compensation ? "compensation block, " : "";
    // Built before the switch because every kind of move shows its end, with all three axes even
    // when only one of them moved.
    const std::string endWords = word('X', p.end.x) + " " + word('Y', p.end.y) + " " + word('Z', p.end.z);
    switch (p.kind) {
    case MoveKind::Rapid:
        return text + "rapid to " + endWords;
    case MoveKind::Feed:
        return text + "line to " + endWords;
    case MoveKind::ArcCw:
    case MoveKind::ArcCcw:
        break;
    }
    text += p.kind == MoveKind::ArcCw ? "clockwise " : "counter-clockwise ";
    // A full circle ends where it starts, so one point is enough: "clockwise full circle at X10 Y0
    // Z0, centre X0 Y0". An arc gives both, its start without Z: "clockwise arc from X10 Y0 to X0
    // Y-10 Z0, centre X0 Y0".
    text += p.fullCircle ? "full circle at "
                         : "arc from " + word('X', p.start.x) + " " + word('Y', p.start.y) + " to ";
    return text + endWords + ", centre " + word('X', p.centreX) + " " + word('Y', p.centreY);
}

std::string checkReportText(const PathCheckResult& result, std::size_t limit)
{
    std::string text;
    const auto& d = result.divergence;
    // The order of the tests sets the rank of the outcomes: a divergence is told even when the
    // source has findings, and "same path" is left for a check with neither a divergence nor a
    // NotVerified verdict. A lead-in divergence is told in one line, without the two pieces and
    // their distance.
    if (d && d->leadIn) {
        text += "path differs at converted line " + std::to_string(d->convertedLine) + ": " +
                leadInText(d->leadIn->words, d->leadIn->nextLine, d->leadIn->towards) + "\n";
    } else if (d) {
        text += "path differs at source line " + std::to_string(d->sourceLine) + ", converted line " +
                std::to_string(d->convertedLine) + " (after " + std::to_string(result.moves) + " moves)\n";
        text += "  source:    " + pathPieceText(d->sourcePiece) + "\n";
        text += "  converted: " + pathPieceText(d->convertedPiece) + "\n";
        text += "  distance:  " + numberForMessage(formatPathNumber(d->distance)) + "\n";
    } else if (checkVerdict(result) == CheckVerdict::NotVerified) {
        // front() below needs at least one warning, so this branch relies on checkVerdict giving
        // NotVerified only when the source has findings.
        const std::size_t findings = result.warnings.size();
        text += "path not verified: the source has " + std::to_string(findings) +
                (findings == 1 ? " finding" : " findings") + ", the first at line " +
                std::to_string(result.warnings.front().line) + "\n";
    } else {
        text += "same path (" + std::to_string(result.moves) + " moves)\n";
    }
    // The findings follow whatever the outcome above was. With a limit of 20 and 25 findings, 20
    // lines come out and then "warning: 5 more warnings"; with exactly 20 there is no last line,
    // and a limit of 0 leaves only the count.
    std::size_t shown = 0;
    for (const Finding& w : result.warnings) {
        if (shown == limit)
            break;
        text += "warning: source line " + std::to_string(w.line) + ": " + findingText(w) + "\n";
        ++shown;
    }
    // shown never passes the size of the list, so the unsigned subtraction cannot wrap round.
    if (result.warnings.size() > shown)
        text += "warning: " + std::to_string(result.warnings.size() - shown) + " more warnings\n";
    return text;
}

namespace {

// "3 lines, 14 bytes".
std::string counts(int64_t lines, uint64_t bytes)
{
    return std::to_string(lines) + " lines, " + std::to_string(bytes) + " bytes";
}

std::string settingText(const transfer::PortFailure& failure)
{
    using transfer::PortSetting;
    // A view is enough, as it only ever points at literals, which live as long as the program.
    std::string_view name;
    switch (failure.setting) {
    case PortSetting::None:
        break;
    case PortSetting::Baud:
        name = "baud rate";
        break;
    case PortSetting::DataBits:
        name = "data bits";
        break;
    case PortSetting::Parity:
        name = "parity";
        break;
    case PortSetting::StopBits:
        name = "stop bits";
        break;
    case PortSetting::Flow:
        name = "flow control";
        break;
    case PortSetting::RawMode:
        // Raw mode has no value to show, so it returns before the value is added. The other
        // settings read like "baud rate 115200".
        return "raw mode";
    }
    return std::string(name) + " " + failure.settingValue;
}

// The end of each text tells what the problem costs: a bad value or heading loses the whole
// profile, a bad line only itself. The key is read only for UnknownKey and BadValue, the value
// only for BadValue.
std::string problemText(const transfer::ProfileProblem& problem)
{
    using Kind = transfer::ProfileProblem::Kind;
    switch (problem.kind) {
    case Kind::Duplicate:
        return "a profile of this name comes before: skipped";
    case Kind::BadHeading:
        return "the profile heading cannot be read (it must be [name] in UTF-8): profile skipped";
    case Kind::BadLine:
        return "the line cannot be read (it must be 'key = value'): skipped";
    case Kind::UnknownKey:
        return "unknown key " + inQuotes(problem.key) + ": skipped";
    case Kind::BadValue:
        break;
    }
    return "the value " + inQuotes(problem.value) + " does not suit " + inQuotes(problem.key) +
           ": profile skipped";
}

} // namespace

std::string pauseText(transfer::SendPause pause)
{
    switch (pause) {
    case transfer::SendPause::None:
        return {};
    case transfer::SendPause::WaitingForStart:
        return "waiting for the start of the transfer";
    case transfer::SendPause::Xoff:
        return "paused: the machine is not ready (XOFF)";
    case transfer::SendPause::Cts:
        return "paused: the machine is not ready (CTS)";
    }
    return {};
}

std::string sendProgressText(const transfer::SendProgress& progress)
{
    std::string text = "line " + std::to_string(progress.line) + " of " +
                       std::to_string(progress.totalLines) + ", " + std::to_string(progress.bytes) +
                       " bytes, " + transfer::durationText(progress.elapsed);
    // Without an estimate of the time left this part is dropped, rather than shown as zero.
    if (progress.remaining)
        text += ", " + transfer::durationText(*progress.remaining) + " left";
    // None is tested here, since adding pauseText's empty result would leave a stray ". " at the
    // end of the line.
    if (progress.pause != transfer::SendPause::None)
        text += ". " + pauseText(progress.pause);
    return text;
}

std::string sendResultText(const transfer::SendResult& result, const transfer::PortSettings& settings)
{
    using transfer::SendEnd;
    const transfer::SendProgress& p = result.progress;
    // Made before the switch because a lost port and a cancelled send both end with it.
    const std::string sentLines =
        std::to_string(p.line) + " of " + std::to_string(p.totalLines) + " lines sent";
    switch (result.end) {
    case SendEnd::Done:
        return "sent: " + counts(p.line, p.bytes) + " in " + transfer::durationText(p.elapsed);
    case SendEnd::Refused:
        // A refusal has two causes. With invalidText set the escape sequences are at fault and no
        // character is named; otherwise the refused byte is shown, with its program line when
        // refusedLine is above 0 and as part of the leader or trailer when it is not.
        if (result.invalidText)
            return "leader or trailer text: invalid escape sequence (allowed: \\xHH, \\r, \\n, \\t, \\0, "
                   "\\\\)";
        return (result.refusedLine > 0 ? "line " + std::to_string(result.refusedLine)
                                       : std::string("the leader or trailer")) +
               ": the character " + inQuotes(transfer::characterForMessage(result.refusedByte)) +
               " cannot be sent with 7 data bits";
    case SendEnd::PortError:
        return portFailureText(result.failure);
    case SendEnd::PortLost:
        // The device name comes from the settings here, while receiveResultText takes it from the
        // failure.
        return "port " + settings.device + " went away during the send (" + result.failure.reason +
               "): " + sentLines;
    case SendEnd::Cancelled:
        return "send cancelled: " + sentLines;
    }
    return {};
}

std::string receiveProgressText(const transfer::ReceiveProgress& progress)
{
    // Until the first byte comes, neither the counts nor the time are shown.
    if (progress.waitingForFirstByte)
        return "waiting for data from the machine...";
    return "received " + counts(progress.lines, progress.bytes) + ", " +
           transfer::durationText(progress.elapsed);
}

// The ends that can come in the middle of a program (silence, a cancel, a lost port) give the
// counts too, which tell how much of it there is. PortError gives only the port's failure.
std::string receiveResultText(const transfer::ReceiveResult& result)
{
    using transfer::ReceiveEnd;
    const transfer::ReceiveProgress& p = result.progress;
    switch (result.end) {
    case ReceiveEnd::EndMark:
        return "program received: " + counts(p.lines, p.bytes);
    case ReceiveEnd::IdleBeforeEnd:
        return "the machine fell silent before the end of the program: received " + counts(p.lines, p.bytes);
    case ReceiveEnd::Cancelled:
        return "reception cancelled: received " + counts(p.lines, p.bytes);
    case ReceiveEnd::PortError:
        return portFailureText(result.failure);
    case ReceiveEnd::PortLost:
        return "port " + result.failure.device + " went away during the reception (" + result.failure.reason +
               "): received " + counts(p.lines, p.bytes);
    }
    return {};
}

std::string portFailureText(const transfer::PortFailure& failure)
{
    using Kind = transfer::PortFailure::Kind;
    // The system's own text goes with ours, in brackets.
    const auto cannotOpen = [&failure](std::string_view ours) {
        std::string text = "cannot open port " + failure.device + ": " + std::string(ours);
        // Without a reason the brackets go as well: "cannot open port /dev/ttyUSB0: no such
        // device".
        if (!failure.reason.empty())
            text += " (" + failure.reason + ")";
        return text;
    };
    switch (failure.kind) {
    case Kind::None:
        return {};
    case Kind::Missing:
        return cannotOpen("no such device");
    case Kind::Busy:
        return cannotOpen("the port is held by another program");
    case Kind::NoPermission:
        return cannotOpen("permission denied (the user must be in the dialout group)");
    case Kind::NotASerialPort:
        return cannotOpen("not a serial port");
    case Kind::SettingRefused:
        // An empty reason stands for a device that reported no error but did not take the value,
        // as in "port /dev/ttyUSB0 refuses the setting 'baud rate 115200': the device kept its own
        // setting".
        return "port " + failure.device + " refuses the setting " + inQuotes(settingText(failure)) + ": " +
               (failure.reason.empty() ? std::string("the device kept its own setting") : failure.reason);
    // These kinds have no words of our own, so the reason follows the colon without brackets. A
    // transfer that ends with PortLost does not come here: sendResultText and receiveResultText
    // word it themselves.
    case Kind::OpenFailed:
    case Kind::Lost:
    case Kind::IoFailed:
        break;
    }
    return "cannot open port " + failure.device + ": " + failure.reason;
}

std::string receivedPartSavedText(std::string_view file)
{
    return "what was received is saved in " + std::string(file);
}

std::string profileProblemText(const FilePath& file, const transfer::ProfileProblem& problem)
{
    std::string text = bytesOfPath(file) + ", line " + std::to_string(problem.line) + ": ";
    if (!problem.profile.empty())
        text += "profile " + inQuotes(problem.profile) + ": ";
    return text + problemText(problem);
}

std::string profileNotFoundText(std::string_view name, std::string_view file)
{
    return "profile " + inQuotes(name) + " not found in " + std::string(file);
}

} // namespace prelvan::cli

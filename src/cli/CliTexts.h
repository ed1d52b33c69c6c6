#pragma once

#include "common/RunWarning.h"
#include "files/TextFile.h"
#include "toolpath/PathCheck.h"
#include "toolpath/Toolpath.h"
#include "transfer/MachineProfiles.h"
#include "transfer/PortFailure.h"
#include "transfer/PortSettings.h"
#include "transfer/ReceiveJob.h"
#include "transfer/SendJob.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace prelvan::cli {

// What prelvan-cli says, in English: every message it prints is worded here from the kinds and
// data the core gives (the fixed texts both front ends share are in common/ProgramTexts.h).
// Paths keep their own bytes; a system's reason is its own text.

// A file that failed: "cannot open file PATH: REASON".
std::string fileFailureText(const FileResult& result);
// Why alone: the system's text or the program's own reason.
std::string fileReasonText(const FileResult& result);

// A number a conversion cannot read: "'-' is not a valid number", and when a compensation block
// read it in the block after it, ", read by the block before it (line 7)".
std::string badNumberText(std::string_view shown, int64_t readByLine);
// "line 3: G91: ...".
std::string runWarningText(const RunWarning& warning);
// "25 warnings in all".
std::string runWarningCountText(int64_t count);

// A finding of a program, without its line: "arc end point is not on its circle (...)".
std::string findingText(const Finding& finding);
// One program's side of a divergence: "line to X12.5 Y0 Z0", "nothing: the program ends".
std::string pathPieceText(const std::optional<DivergentPiece>& piece);
// The report of a path check: "same path (N moves)", the first divergence, or "path not verified:
// ..."; then at most `limit` warnings and how many more. Long numbers are cut to 40 characters
// and "…".
std::string checkReportText(const PathCheckResult& result, std::size_t limit);

// The transfer: progress, how it ended, the port's and the profiles' problems.
std::string pauseText(transfer::SendPause pause); // "" for SendPause::None
std::string sendProgressText(const transfer::SendProgress& progress);
std::string sendResultText(const transfer::SendResult& result, const transfer::PortSettings& settings);
std::string receiveProgressText(const transfer::ReceiveProgress& progress);
std::string receiveResultText(const transfer::ReceiveResult& result);
std::string portFailureText(const transfer::PortFailure& failure);
// Where what came was put when the reception did not reach its end.
std::string receivedPartSavedText(std::string_view file);
inline constexpr std::string_view kNoSerialPortsText = "no serial ports found";
// "FILE, line 3: profile 'Mayak': unknown key 'x': skipped".
std::string profileProblemText(const FilePath& file, const transfer::ProfileProblem& problem);
std::string profileNotFoundText(std::string_view name, std::string_view file);

} // namespace prelvan::cli

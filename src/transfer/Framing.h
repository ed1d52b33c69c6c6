#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace prelvan::transfer {

// How a program is put on the line: each line's end, what goes before and after it, and when.
enum class LineEnd { CrLf, Lf, Cr, CrCrLf };
enum class StartMode {
    Now,
    AfterXon,   // waits, without a time-out, for the controller's DC1
    AfterDelay, // waits startDelayMs
};

struct Framing {
    LineEnd lineEnd = LineEnd::CrLf;
    // Tape leader and trailer: so many NUL bytes, then the text (escapes as typed, see
    // decodeEscapes). The leader goes before the program, the trailer's text before its NULs.
    std::size_t leaderNuls = 0;
    std::string leaderText;
    std::size_t trailerNuls = 0;
    std::string trailerText;
    StartMode start = StartMode::Now;
    unsigned startDelayMs = 0;
    unsigned lineDelayMs = 0; // after each line, for controllers without flow control

    bool operator==(const Framing&) const = default;
};

std::string_view lineEndBytes(LineEnd end);
// "crlf", "lf", "cr", "crcrlf".
std::string_view lineEndName(LineEnd end);
std::optional<LineEnd> lineEndNamed(std::string_view name);

// The start as the command line and the profile file write it: "now", "xon" or a delay in ms.
bool readStart(std::string_view text, Framing& framing);
std::string startName(const Framing& framing);
// A number of NUL bytes for the leader or the trailer, 0 ... 100000.
std::optional<std::size_t> readNulCount(std::string_view text);

// A leader or trailer text as typed: "\x12" (two hex digits), "\r", "\n", "\t", "\0" and "\\"
// stand for their bytes, anything else for itself. Nothing for a backslash that starts no escape.
std::optional<std::string> decodeEscapes(std::string_view typed);
// The other way: bytes below 0x20, 0x7F and the backslash as escapes, the rest as it is.
std::string encodeEscapes(std::string_view bytes);

// The bytes of the leader and of the trailer, escapes decoded (nothing when a text is not valid).
std::optional<std::string> leaderBytes(const Framing& framing);
std::optional<std::string> trailerBytes(const Framing& framing);

} // namespace prelvan::transfer

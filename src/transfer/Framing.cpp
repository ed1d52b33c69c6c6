/*
 * Translates the framing of a transmission between its settings, their written names and the bytes
 * on the line. Names and escapes are read and written by paired functions, so a stored profile can
 * be read back. Unreadable input gives an empty optional or false, never a partial result.
 */
#include "transfer/Framing.h"

#include "transfer/PortSettings.h"

namespace prelvan::transfer {

namespace {

// -1 marks a character that is no hex digit, since 0 is a valid value.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::string> framingBytes(std::size_t nuls, const std::string& typed, bool nulsFirst)
{
    // The text is kept as typed and decoded on each call; a bad escape makes the whole result
    // empty, NULs included.
    auto text = decodeEscapes(typed);
    if (!text)
        return std::nullopt;
    const std::string zeros(nuls, '\0');
    return nulsFirst ? zeros + *text : *text + zeros;
}

} // namespace

std::string_view lineEndBytes(LineEnd end)
{
    switch (end) {
    case LineEnd::CrLf:
        return "\r\n";
    case LineEnd::Lf:
        return "\n";
    case LineEnd::Cr:
        return "\r";
    case LineEnd::CrCrLf:
        return "\r\r\n";
    }
    return "\r\n";
}

std::string_view lineEndName(LineEnd end)
{
    switch (end) {
    case LineEnd::CrLf:
        return "crlf";
    case LineEnd::Lf:
        return "lf";
    case LineEnd::Cr:
        return "cr";
    case LineEnd::CrCrLf:
        return "crcrlf";
    }
    return "crlf";
}

// Compares with lineEndName, so the spelling is kept in one place; a new line end must also be
// added to this list. Case matters: "CRLF" is not found.
std::optional<LineEnd> lineEndNamed(std::string_view name)
{
    for (const LineEnd end : {LineEnd::CrLf, LineEnd::Lf, LineEnd::Cr, LineEnd::CrCrLf})
        if (lineEndName(end) == name)
            return end;
    return std::nullopt;
}

std::optional<std::string> decodeEscapes(std::string_view typed)
{
    std::string bytes;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        if (typed[i] != '\\') {
            bytes += typed[i];
            continue;
        }
        // A lone backslash at the end starts no escape.
        if (++i == typed.size())
            return std::nullopt;
        switch (typed[i]) {
        case 'x': {
            // Exactly two digits are needed, and the bounds are tested before each is read. "\x12"
            // gives 1 * 16 + 2 = 18, and "\x1" at the end of the text is refused.
            const int high = i + 1 < typed.size() ? hexDigit(typed[i + 1]) : -1;
            const int low = i + 2 < typed.size() ? hexDigit(typed[i + 2]) : -1;
            if (high < 0 || low < 0)
                return std::nullopt;
            bytes += char(high * 16 + low);
            // Stops on the second digit; the loop's own step goes past it.
            i += 2;
            break;
        }
        case 'r':
            bytes += '\r';
            break;
        case 'n':
            bytes += '\n';
            break;
        case 't':
            bytes += '\t';
            break;
        // Takes a single digit: "\012" is a NUL followed by the characters 1 and 2.
        case '0':
            bytes += '\0';
            break;
        case '\\':
            bytes += '\\';
            break;
        default:
            return std::nullopt;
        }
    }
    return bytes;
}

// decodeEscapes gives the same bytes back, but the spelling may change: a typed "\r" returns as
// "\x0D".
std::string encodeEscapes(std::string_view bytes)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string typed;
    for (const char c : bytes) {
        // As a signed char, a byte from 0x80 up would be negative, pass for a control character
        // and index outside kHex.
        const auto b = static_cast<unsigned char>(c);
        if (c == '\\') {
            typed += "\\\\";
        } else if (b < 0x20 || b == 0x7F) {
            typed += "\\x";
            typed += kHex[b >> 4];
            typed += kHex[b & 15];
        } else {
            typed += c;
        }
    }
    return typed;
}

std::optional<std::size_t> readNulCount(std::string_view text)
{
    const auto count = readUnsigned(text, 0, 100000);
    return count ? std::optional<std::size_t>(*count) : std::nullopt;
}

// Bad text leaves the framing untouched. "now" and "xon" leave an earlier startDelayMs in place,
// and "0" is a delay of 0 ms, not Now.
bool readStart(std::string_view text, Framing& framing)
{
    if (text == "now") {
        framing.start = StartMode::Now;
        return true;
    }
    if (text == "xon") {
        framing.start = StartMode::AfterXon;
        return true;
    }
    const auto delay = readUnsigned(text, 0, 600000);
    if (!delay)
        return false;
    framing.start = StartMode::AfterDelay;
    framing.startDelayMs = *delay;
    return true;
}

// The delay is written only for AfterDelay, so a startDelayMs left over beside another mode is
// lost when the text is read back.
std::string startName(const Framing& framing)
{
    switch (framing.start) {
    case StartMode::Now:
        return "now";
    case StartMode::AfterXon:
        return "xon";
    case StartMode::AfterDelay:
        return std::to_string(framing.startDelayMs);
    }
    return "now";
}

std::optional<std::string> leaderBytes(const Framing& framing)
{
    return framingBytes(framing.leaderNuls, framing.leaderText, true);
}

std::optional<std::string> trailerBytes(const Framing& framing)
{
    return framingBytes(framing.trailerNuls, framing.trailerText, false);
}

} // namespace prelvan::transfer

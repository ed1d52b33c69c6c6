/*
 * Cleans received bytes one at a time and gathers them into lines ended by CR LF. take sorts out
 * control characters and line ends, put adds a kept character and looks for the end mark, and
 * endLine moves the line into the text. CRs are only counted until the next LF or kept character
 * shows what they meant, so a line end may be split between two calls of take.
 */
#include "transfer/ReceivedText.h"

namespace prelvan::transfer {

namespace {

bool isControl(unsigned char c)
{
    return (c < 0x20 && c != '\t') || c == 0x7F;
}

// Whether a line ends the program: an M30 or M02 word outside the "(...)" comments.
bool endsProgram(std::string_view line)
{
    // Comments may nest; a ")" with none open is ignored.
    int depth = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '(')
            ++depth;
        else if (c == ')' && depth > 0)
            --depth;
        if (depth > 0 || (c != 'M' && c != 'm'))
            continue;
        std::size_t at = i + 1;
        // Leading zeros are skipped, so M02 and M2 both give "2" and M030 gives "30", while M300
        // gives "300" and does not match.
        while (at < line.size() && line[at] == '0')
            ++at;
        std::size_t end = at;
        while (end < line.size() && line[end] >= '0' && line[end] <= '9')
            ++end;
        const std::string_view number = line.substr(at, end - at);
        if (end > i + 1 && (number == "30" || number == "2"))
            return true;
    }
    return false;
}

} // namespace

ReceivedText::ReceivedText(const ReceiveOptions& options)
    : options_(options), started_(!options.discardBeforePercent)
{
}

std::size_t ReceivedText::take(std::string_view bytes)
{
    std::size_t used = 0;
    while (used < bytes.size() && !ended_) {
        const char c = bytes[used++];
        if (!started_) {
            if (c != '%')
                continue;
            started_ = true;
        }
        if (c == '\n') {
            pendingCr_ = 0; // CR LF and CR CR LF are one line end
            endLine();
        } else if (c == '\r') {
            ++pendingCr_;
        } else if (!isControl(static_cast<unsigned char>(c))) {
            put(c);
        }
    }
    return used;
}

void ReceivedText::put(char c)
{
    // No LF followed these CRs, so each one ended a line: "A", CR, CR, "B" gives "A", an empty
    // line and the start of "B".
    for (; pendingCr_ > 0; --pendingCr_)
        endLine();
    line_ += c;
    if (c == '%') {
        // A "%" before any program text is the opening one and does not end the reception.
        if (options_.endMark == ReceiveEndMark::Percent && sawProgramText_)
            ended_ = true;
        else if (options_.endMark == ReceiveEndMark::M30ThenPercent && sawProgramEnd_)
            ended_ = true;
    } else if (c != ' ' && c != '\t') {
        sawProgramText_ = true;
    }
}

void ReceivedText::endLine()
{
    // The test needs the whole line, so with M30ThenPercent a "%" on the same line as the M30 does
    // not end the reception.
    if (!sawProgramEnd_ && endsProgram(line_))
        sawProgramEnd_ = true;
    text_ += line_;
    text_ += "\r\n";
    line_.clear();
    ++lines_;
}

std::string ReceivedText::finish()
{
    if (!line_.empty() || pendingCr_ > 0) {
        pendingCr_ = 0;
        endLine();
    }
    // The text is moved out, so finish is to be called once, after the last take.
    return std::move(text_);
}

} // namespace prelvan::transfer

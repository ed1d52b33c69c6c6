/*
 * Turns port settings into fixed words and back, and reads numbers from text only when they lie
 * within the caller's limits.
 */
#include "transfer/PortSettings.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace prelvan::transfer {

std::span<const unsigned> standardBaudRates()
{
    // 14400, 28800 and 76800 have no POSIX speed constant: only the rates a port can take.
    static constexpr std::array<unsigned, 11> rates = {110,  300,   600,   1200,  2400,  4800,
                                                       9600, 19200, 38400, 57600, 115200};
    // The array is static, so the span stays valid after the return.
    return rates;
}

bool isStandardBaudRate(unsigned baud)
{
    const auto rates = standardBaudRates();
    return std::find(rates.begin(), rates.end(), baud) != rates.end();
}

std::string_view parityName(Parity parity)
{
    switch (parity) {
    case Parity::None:
        return "none";
    case Parity::Even:
        return "even";
    case Parity::Odd:
        return "odd";
    }
    return "none";
}

std::optional<Parity> parityNamed(std::string_view name)
{
    // Comparing with parityName keeps the words in one place. The match is exact, so "Even" gives
    // nothing, and a new Parity value has to join this list to be readable.
    for (const Parity p : {Parity::None, Parity::Even, Parity::Odd})
        if (parityName(p) == name)
            return p;
    return std::nullopt;
}

std::string_view flowControlName(FlowControl flow)
{
    switch (flow) {
    case FlowControl::None:
        return "none";
    case FlowControl::XonXoff:
        return "xonxoff";
    case FlowControl::RtsCts:
        return "rtscts";
    }
    return "none";
}

std::optional<FlowControl> flowControlNamed(std::string_view name)
{
    for (const FlowControl f : {FlowControl::None, FlowControl::XonXoff, FlowControl::RtsCts})
        if (flowControlName(f) == name)
            return f;
    return std::nullopt;
}

std::optional<unsigned> readUnsigned(std::string_view text, unsigned low, unsigned high)
{
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    // from_chars takes no leading blank or "+" and stops at the first character that is no digit:
    // "96x" leaves stop short of end. A number too large for unsigned shows in ec, before the
    // limits count.
    if (text.empty() || ec != std::errc() || stop != end || value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace prelvan::transfer

#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace prelvan::transfer {

// How the serial line is set up. The library offers no mark or space parity.
enum class Parity { None, Even, Odd };
enum class FlowControl { None, XonXoff, RtsCts };

struct PortSettings {
    std::string device; // the system's path, "/dev/ttyUSB0"
    unsigned baud = 9600;
    unsigned dataBits = 8; // 7 or 8
    Parity parity = Parity::None;
    unsigned stopBits = 1; // 1 or 2
    FlowControl flow = FlowControl::XonXoff;

    bool operator==(const PortSettings&) const = default;
};

// 110 ... 115200, the rates every port knows.
std::span<const unsigned> standardBaudRates();
bool isStandardBaudRate(unsigned baud);

// The words the command line and the profile file use: "none", "even", "odd"; "none",
// "xonxoff", "rtscts".
std::string_view parityName(Parity parity);
std::optional<Parity> parityNamed(std::string_view name);
std::string_view flowControlName(FlowControl flow);
std::optional<FlowControl> flowControlNamed(std::string_view name);

// A whole number in [low, high] written in decimal digits only.
std::optional<unsigned> readUnsigned(std::string_view text, unsigned low, unsigned high);

} // namespace prelvan::transfer

#pragma once

#include "transfer/PortFailure.h"
#include "transfer/PortSettings.h"

#include <asio/serial_port.hpp>

#include <string>

namespace prelvan::transfer {

// Sets baud, data bits, parity, stop bits and flow control through Asio, the same on every
// system, and reads each back: a device may keep its own without a word (a pseudo-terminal
// keeps 8 data bits). `refused` words a failure the system reported, in the system's terms.
using RefusedSetting = PortFailure (*)(const std::string& device, const asio::error_code& error);
PortFailure applyPortSettings(asio::serial_port& port, const PortSettings& settings,
                              const std::string& device, RefusedSetting refused);

} // namespace prelvan::transfer

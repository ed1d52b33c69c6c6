#pragma once

#include "transfer/PortFailure.h"
#include "transfer/PortSettings.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace prelvan::transfer {

// One serial port, open and set up. The platform's code lives behind it (SystemSerialPort*.cpp),
// so the jobs and front ends need no platform #ifdef.
class SerialPort {
public:
    SerialPort() = default;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;
    virtual ~SerialPort() = default;

    // What one call to read or write did: so many bytes, or a failure (Lost when the device
    // went away).
    struct Io {
        std::size_t bytes = 0;
        PortFailure failure;
    };

    // Writes what the system takes now, waiting at most `wait` for room.
    virtual Io write(std::span<const char> bytes, std::chrono::milliseconds wait) = 0;
    // Reads what has come, waiting at most `wait` for the first byte (0 bytes: nothing came).
    virtual Io read(std::span<char> into, std::chrono::milliseconds wait) = 0;
    // Bytes the system still holds to send (0 where it cannot tell, as on a pseudo-terminal).
    virtual std::size_t outputQueued() = 0;
    // With RTS/CTS: whether the other side lets us send now (true where it cannot tell).
    virtual bool clearToSend() = 0;
    // Drops what the system holds unsent (a cancelled send): closing the port would otherwise wait
    // for it.
    virtual void discardOutput() = 0;
};

// Opens the device with the settings, taking it for this process alone; the device's settings
// from before are put back when the port is destroyed. Nothing, with `failure` set, when it
// cannot be opened or refuses a setting.
std::unique_ptr<SerialPort> openSerialPort(const PortSettings& settings, PortFailure& failure);

// The serial devices the system has, in natural order: /dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM* on
// POSIX; the COM ports the registry lists (HARDWARE\DEVICEMAP\SERIALCOMM) on Windows.
std::vector<std::string> listSerialPorts();

} // namespace prelvan::transfer

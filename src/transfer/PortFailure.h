#pragma once

#include <string>

namespace prelvan::transfer {

// A setting of the port, as a refusal names it.
enum class PortSetting { None, Baud, DataBits, Parity, StopBits, Flow, RawMode };

// Why the port could not be used, as data: each front end words it.
struct PortFailure {
    enum class Kind {
        None,
        Missing,        // no such device
        Busy,           // another program holds it
        NoPermission,   // the user may not open it
        NotASerialPort, // it opened, but is no terminal device
        SettingRefused, // the device refused a setting (7 data bits on a pseudo-terminal)
        OpenFailed,     // any other reason to fail at opening
        Lost,           // it went away during the transfer (a USB adapter pulled)
        IoFailed,       // a read or write failed for another reason
    };
    Kind kind = Kind::None;
    std::string device;
    PortSetting setting = PortSetting::None; // with SettingRefused: which one
    std::string settingValue;                // and the value refused ("7"); none for RawMode
    std::string reason;                      // the system's text, in the locale's encoding
    int error = 0;                           // its errno (or the platform's code)

    explicit operator bool() const { return kind != Kind::None; }
};

} // namespace prelvan::transfer

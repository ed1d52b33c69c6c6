/*
 * Touches no device: each open fails with OpenFailed and a null port, and the port list is empty.
 */
#include "transfer/SerialPort.h"

namespace prelvan::transfer {

std::unique_ptr<SerialPort> openSerialPort(const PortSettings&, PortFailure& failure)
{
    failure.kind = PortFailure::Kind::OpenFailed;
    return nullptr;
}

std::vector<std::string> listSerialPorts()
{
    return {};
}

} // namespace prelvan::transfer

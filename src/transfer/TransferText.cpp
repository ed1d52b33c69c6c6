#include "transfer/TransferText.h"

namespace prelvan::transfer {

std::string pauseText(SendPause)
{
    return {};
}
std::string sendProgressText(const SendProgress&)
{
    return {};
}
std::string sendResultText(const SendResult&, const PortSettings&)
{
    return {};
}
std::string receiveProgressText(const ReceiveProgress&)
{
    return {};
}
std::string receiveResultText(const ReceiveResult&)
{
    return {};
}
std::string portFailureText(const PortFailure&)
{
    return {};
}
std::string profileProblemText(const FilePath&, const ProfileProblem&)
{
    return {};
}
std::string characterForMessage(unsigned char byte)
{
    return std::string(1, char(byte));
}

} // namespace prelvan::transfer

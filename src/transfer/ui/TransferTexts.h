#pragma once

#include "files/TextFile.h"
#include "transfer/MachineProfiles.h"
#include "transfer/PortFailure.h"
#include "transfer/ReceiveJob.h"
#include "transfer/SendJob.h"
#include "transfer/TransferFigures.h"

#include <string>

namespace prelvan::transfer {

// What the window says about a transfer, UTF-8, in the words of widgets/WindowTexts.h. A system
// reason is given in Russian where the catalog has it, else as the system wrote it.

// "Пауза: станок не готов (XOFF)"; "" for SendPause::None.
std::string pauseText(SendPause pause);
// "строка 120 из 5000, 2400 байт, 0:05, осталось 3:20", with the pause after it.
std::string sendProgressText(const SendProgress& progress);
// How the send ended: done, refused (the line and character), the port, cancelled; with how far
// it got.
std::string sendResultText(const SendResult& result, const PortSettings& settings);
std::string receiveProgressText(const ReceiveProgress& progress);
std::string receiveResultText(const ReceiveResult& result);
// A port that cannot be opened or set up, or went away.
std::string portFailureText(const PortFailure& failure);
// "<file>, строка 3: профиль «Маяк»: неизвестный ключ «x»: пропущен".
std::string profileProblemText(const FilePath& file, const ProfileProblem& problem);

} // namespace prelvan::transfer

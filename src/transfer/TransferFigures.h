#pragma once

#include <chrono>
#include <string>

namespace prelvan::transfer {

// The figures that the windows and the command line quote when they word a transfer.

// "0:05", "12:40", "3:02:15".
std::string durationText(std::chrono::milliseconds span);

// A code page 1251 byte as UTF-8.
std::string characterForMessage(unsigned char byte);

} // namespace prelvan::transfer

/*
 * Words a transfer's figures for display, keeping no state between calls.
 */
#include "transfer/TransferFigures.h"

#include "common/Cp1251Characters.h"

#include <cstdio>

namespace prelvan::transfer {

std::string durationText(std::chrono::milliseconds span)
{
    // The rest of a second is cut off, not rounded: 5999 ms gives "0:05". Hours appear from 3600
    // s, so 3599 s is "59:59" and 3600 s is "1:00:00".
    const long long seconds = span.count() / 1000;
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

std::string characterForMessage(unsigned char byte)
{
    return cp1251CharacterUtf8(byte);
}

} // namespace prelvan::transfer

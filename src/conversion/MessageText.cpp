/*
 * Prepares a number's text for a message; blanks are trimmed before the length is measured, so
 * padding alone never causes a cut.
 */
#include "conversion/MessageText.h"

namespace prelvan {

std::string numberForMessage(std::string_view text)
{
    constexpr std::size_t kShown = 40;
    const std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos)
        return std::string();
    text = text.substr(begin, text.find_last_not_of(' ') + 1 - begin);
    if (text.size() <= kShown)
        return std::string(text);
    return std::string(text.substr(0, kShown)) + "\u2026";
}

} // namespace prelvan

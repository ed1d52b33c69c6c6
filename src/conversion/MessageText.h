#pragma once

#include <string>
#include <string_view>

namespace prelvan {

// A number text as a message shows it: without the blanks around it (a value text is padded to
// ten characters), and at most 40 characters of it followed by "…" (UTF-8) when it is longer, so
// that a 100,000-digit number does not make a 100 KB message line.
std::string numberForMessage(std::string_view text);

} // namespace prelvan

#pragma once

#include <string>

namespace prelvan {

// The character of each byte of code page 1251 (0x98, unassigned there, as U+0098): the one
// table of the code page, for the windows' text and the command line's messages alike.
char32_t cp1251Character(unsigned char byte);
// The byte's character as UTF-8.
std::string cp1251CharacterUtf8(unsigned char byte);

} // namespace prelvan

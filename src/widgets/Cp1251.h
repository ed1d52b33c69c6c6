#pragma once

#include "common/Cancel.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace prelvan {

// Code page 1251 <-> UTF-8, by table. Every byte 0..255 maps to one character and back again
// (0x98, unassigned in the code page, travels as U+0098), so a file opened and saved comes back
// byte for byte.

QByteArray cp1251ToUtf8(std::string_view bytes);

struct Cp1251Text {
    std::string bytes;
    // Byte offset, in the UTF-8 input, of the first character the code page cannot hold;
    // such characters are written as "?".
    std::optional<std::size_t> firstUnmappable;
};
// `cancelled` is asked every megabyte or so (Cancelled).
Cp1251Text utf8ToCp1251(std::string_view utf8, const CancelCheck& cancelled = {});

// The editor's text for a command that writes or sends it whole: its code page 1251 bytes, and
// the 1-based line of the first character the code page lacks (0 when there is none).
struct Cp1251Program {
    Cp1251Text text;
    int64_t unmappableLine = 0;
};
Cp1251Program utf8ToCp1251Program(std::string_view utf8, const CancelCheck& cancelled = {});

} // namespace prelvan

/*
 * Converts between code page 1251 and UTF-8 through two tables, each built on first use and only
 * read afterwards. Bytes to UTF-8 is a plain lookup for each byte. The way back decodes each
 * sequence, looks its character up, and writes "?" for one that is malformed or not in the page,
 * keeping the input offset of the first; the program variant turns that offset into a line number.
 */
#include "widgets/Cp1251.h"

#include "common/Cp1251Characters.h"
#include "common/ProgramLines.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace prelvan {

namespace {

// UTF-8 form of every byte, at most three bytes each.
struct Utf8Form {
    char bytes[3];
    uint8_t size;
};

const std::array<Utf8Form, 256>& utf8Forms()
{
    static const std::array<Utf8Form, 256> forms = [] {
        std::array<Utf8Form, 256> f{};
        for (int b = 0; b < 256; ++b) {
            const std::string utf8 = cp1251CharacterUtf8(static_cast<unsigned char>(b));
            f[b].size = uint8_t(utf8.size());
            std::copy(utf8.begin(), utf8.end(), f[b].bytes);
        }
        return f;
    }();
    return forms;
}

// Byte of each character of the basic plane, or -1 where the code page has none.
const std::vector<int16_t>& byteOfCharacter()
{
    static const std::vector<int16_t> table = [] {
        // One entry for each value from 0 to 0xFFFF; int16_t has room for the bytes 0..255 and for
        // -1 as well.
        std::vector<int16_t> t(0x10000, -1);
        for (int b = 0; b < 0x80; ++b)
            t[b] = int16_t(b);
        for (int b = 0x80; b < 0x100; ++b)
            t[cp1251Character(static_cast<unsigned char>(b))] = int16_t(b);
        return t;
    }();
    return table;
}

} // namespace

QByteArray cp1251ToUtf8(std::string_view bytes)
{
    const auto& forms = utf8Forms();
    QByteArray out;
    // Room for the worst case, three bytes for each input byte, lets the loop write without bounds
    // checks; the last resize cuts off what was not used.
    out.resize(qsizetype(bytes.size() * 3));
    char* p = out.data();
    for (unsigned char b : bytes) {
        const Utf8Form& f = forms[b];
        p[0] = f.bytes[0];
        if (f.size > 1) {
            p[1] = f.bytes[1];
            if (f.size > 2)
                p[2] = f.bytes[2];
        }
        p += f.size;
    }
    out.resize(p - out.data());
    return out;
}

Cp1251Text utf8ToCp1251(std::string_view utf8, const CancelCheck& cancelled)
{
    constexpr std::size_t kCancelStep = std::size_t(1) << 20;
    const auto& table = byteOfCharacter();
    Cp1251Text result;
    // The input's size is enough: each character or "?" written is one byte and uses up at least
    // one byte of input.
    result.bytes.resize(utf8.size());
    char* out = result.bytes.data();
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    // Without a check function the threshold is n, which i cannot reach inside the loop; with one,
    // the first check comes at once and the next after at least 1048576 bytes of input.
    std::size_t nextCancelCheck = cancelled ? 0 : n;
    while (i < n) {
        if (i >= nextCancelCheck) {
            stopIfCancelled(cancelled);
            nextCancelCheck = i + kCancelStep;
        }
        const unsigned char c = s[i];
        if (c < 0x80) {
            *out++ = char(c);
            ++i;
            continue;
        }
        char32_t cp = 0;
        std::size_t len = 0;
        if ((c & 0xE0) == 0xC0 && i + 1 < n && (s[i + 1] & 0xC0) == 0x80) {
            // For example, D0 96 gives 0x10 << 6 | 0x16 = 0x416, and the table turns that into
            // byte 0xC6.
            cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
            len = 2;
        } else if ((c & 0xF0) == 0xE0 && i + 2 < n && (s[i + 1] & 0xC0) == 0x80 &&
                   (s[i + 2] & 0xC0) == 0x80) {
            cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
            len = 3;
        }
        // A length of 0 means that neither pattern matched: a stray or cut-off sequence, or a
        // four-byte one, whose characters lie outside the table anyway.
        const int byte = (len != 0 && cp < 0x10000) ? table[cp] : -1;
        if (byte < 0) {
            if (!result.firstUnmappable)
                result.firstUnmappable = i;
            *out++ = '?';
            // Skip the rest of a well-formed sequence of any length, or one stray byte.
            std::size_t skip = 1;
            // At most three continuation bytes are skipped after the first byte, so F0 9F 98 80
            // becomes a single "?"; a byte of another kind ends the skip and is read afresh.
            while (i + skip < n && (s[i + skip] & 0xC0) == 0x80 && skip < 4)
                ++skip;
            i += skip;
            continue;
        }
        *out++ = char(byte);
        i += len;
    }
    result.bytes.resize(std::size_t(out - result.bytes.data()));
    return result;
}

Cp1251Program utf8ToCp1251Program(std::string_view utf8, const CancelCheck& cancelled)
{
    Cp1251Program program{utf8ToCp1251(utf8, cancelled)};
    // The optional itself is tested, not its value, since offset 0 is a valid place; the offset
    // counts bytes of the UTF-8 input, so the lines are counted there too.
    if (program.text.firstUnmappable)
        program.unmappableLine = lineNumberAt(utf8, *program.text.firstUnmappable);
    return program;
}

} // namespace prelvan

/*
 * Converts text between code page 1251 and UTF-8 through two lookup tables, both derived from the
 * one list of high-half characters, so the two directions agree. Each table is built on first use
 * and only read afterwards. Decoding cannot fail, while encoding puts a question mark for what the
 * code page lacks and reports where the first such place was.
 */
#include "app/ui/Cp1251.h"

#include <array>
#include <cstdint>
#include <vector>

namespace prelvan {

namespace {

// Characters of the bytes 0x80..0xFF.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, //
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, //
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, //
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, //
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, //
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, //
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, //
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, //
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, //
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, //
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, //
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, //
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, //
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, //
};

// UTF-8 form of every byte, at most three bytes each.
struct Utf8Form {
    // Not zero-terminated: only the first size bytes count.
    char bytes[3];
    uint8_t size;
};

const std::array<Utf8Form, 256>& utf8Forms()
{
    // A function-local static is initialized once even when several threads call at the same time.
    static const std::array<Utf8Form, 256> forms = [] {
        std::array<Utf8Form, 256> f{};
        for (int b = 0; b < 256; ++b) {
            const char32_t c = b < 0x80 ? char32_t(b) : kHighHalf[b - 0x80];
            // Byte 0xC0 is U+0410 and takes the two-byte branch, giving D0 90; byte 0x88 is U+20AC
            // and takes three, E2 82 AC.
            if (c < 0x80)
                f[b] = {{char(c), 0, 0}, 1};
            else if (c < 0x800)
                f[b] = {{char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F)), 0}, 2};
            else
                f[b] = {{char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))}, 3};
        }
        return f;
    }();
    return forms;
}

// Byte of each character of the basic plane, or -1 where the code page has none.
const std::vector<int16_t>& byteOfCharacter()
{
    static const std::vector<int16_t> table = [] {
        std::vector<int16_t> t(0x10000, -1);
        for (int b = 0; b < 0x80; ++b)
            t[b] = int16_t(b);
        // Byte 0x98 stands for U+0098 in the list, so it too survives a round trip.
        for (int b = 0x80; b < 0x100; ++b)
            t[kHighHalf[b - 0x80]] = int16_t(b);
        return t;
    }();
    return table;
}

} // namespace

QByteArray cp1251ToUtf8(std::string_view bytes)
{
    const auto& forms = utf8Forms();
    QByteArray out;
    // Room for the longest case, three bytes for each input byte, spares the loop any growth
    // check; the excess is cut off at the end.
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
    // The result is never longer than the input, since each pass writes one byte and consumes at
    // least one.
    result.bytes.resize(utf8.size());
    char* out = result.bytes.data();
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    // Without a check to call, the threshold is the text's end and is never reached; otherwise the
    // first check comes at once and the next ones about every mebibyte.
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
        // The bounds test stands before the read of the next byte, so a sequence cut off by the
        // end of the text is not read past it.
        if ((c & 0xE0) == 0xC0 && i + 1 < n && (s[i + 1] & 0xC0) == 0x80) {
            cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
            len = 2;
        } else if ((c & 0xF0) == 0xE0 && i + 2 < n && (s[i + 1] & 0xC0) == 0x80 &&
                   (s[i + 2] & 0xC0) == 0x80) {
            cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
            len = 3;
        }
        // A length of 0 marks a malformed or four-byte sequence, which has no place in the table.
        const int byte = (len != 0 && cp < 0x10000) ? table[cp] : -1;
        if (byte < 0) {
            // Only the first offset is kept, counted in bytes of the UTF-8 input and not of the
            // output.
            if (!result.firstUnmappable)
                result.firstUnmappable = i;
            *out++ = '?';
            // Skip the rest of a well-formed sequence of any length, or one stray byte.
            std::size_t skip = 1;
            // The four bytes F0 9F 98 80 are passed over together and leave a single question
            // mark.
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

} // namespace prelvan

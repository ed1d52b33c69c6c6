#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace prelvan {

// Offset of the first byte c at or after from, or npos: string_view::find for one character.
//
// Written out because the conversions ask a block of a few dozen characters a dozen times which
// letters it holds. The library's find calls memchr, whose set-up for long texts costs more than
// the search on a line this short; this one is inline and reads the line in at most a few loads.
inline std::size_t findByte(std::string_view text, char c, std::size_t from = 0)
{
    const char* const data = text.data();
    const std::size_t n = text.size();
    std::size_t i = from;
    if (i >= n)
        return std::string_view::npos;
#if defined(__SSE2__)
    if (n - i >= 16) {
        const __m128i needle = _mm_set1_epi8(c);
        auto hits = [&](std::size_t at) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
            return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, needle)));
        };
        for (; i + 16 <= n; i += 16)
            if (const unsigned found = hits(i))
                return i + static_cast<std::size_t>(std::countr_zero(found));
        if (i == n)
            return std::string_view::npos;
        // The last sixteen bytes, overlapping those already searched, none of which matched.
        const unsigned found = hits(n - 16);
        return found ? n - 16 + static_cast<std::size_t>(std::countr_zero(found)) : std::string_view::npos;
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        // Eight bytes at a time: a byte equal to c leaves a zero byte in the word XORed with c
        // repeated, and the borrow test below marks the lowest zero byte exactly.
        constexpr uint64_t kOnes = 0x0101010101010101ULL;
        constexpr uint64_t kHighs = 0x8080808080808080ULL;
        const uint64_t pattern = kOnes * static_cast<unsigned char>(c);
        auto hits = [&](std::size_t at) {
            uint64_t word;
            std::memcpy(&word, data + at, 8);
            word ^= pattern;
            return (word - kOnes) & ~word & kHighs;
        };
        if (n - i >= 8) {
            for (; i + 8 <= n; i += 8)
                if (const uint64_t found = hits(i))
                    return i + static_cast<std::size_t>(std::countr_zero(found) / 8);
            if (i == n)
                return std::string_view::npos;
            const uint64_t found = hits(n - 8);
            return found ? n - 8 + static_cast<std::size_t>(std::countr_zero(found) / 8)
                         : std::string_view::npos;
        }
    }
    for (; i < n; ++i)
        if (data[i] == c)
            return i;
    return std::string_view::npos;
}

} // namespace prelvan

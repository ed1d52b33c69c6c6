#include "common/ProgramLines.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace prelvan {

std::size_t findLineBreak(std::string_view text, std::size_t pos)
{
    const std::size_t n = text.size();
    const char* data = text.data();
#if defined(__SSE2__)
    // Sixteen characters at a time: one compare for each break character gives a bit per byte.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (pos + 16 <= n) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
        const auto breaks = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf))));
        if (breaks != 0)
            return pos + static_cast<std::size_t>(std::countr_zero(breaks));
        pos += 16;
    }
#else
    // Eight characters at a time while none of them is a break: a byte equal to CR or LF leaves a
    // zero byte in the word XORed with that character repeated, and a zero byte is found by the
    // borrow it causes.
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    constexpr uint64_t kHighs = 0x8080808080808080ULL;
    while (pos + 8 <= n) {
        uint64_t word;
        std::memcpy(&word, data + pos, 8);
        const uint64_t lf = word ^ (kOnes * '\n');
        const uint64_t cr = word ^ (kOnes * '\r');
        if ((((lf - kOnes) & ~lf) | ((cr - kOnes) & ~cr)) & kHighs)
            break;
        pos += 8;
    }
#endif
    while (pos < n && data[pos] != '\n' && data[pos] != '\r')
        ++pos;
    return pos;
}

int64_t countLineBreaks(std::string_view text, std::size_t begin, std::size_t end)
{
    // A line ends at each LF and at each CR that no LF follows (the byte after `end` is looked at
    // for that, so that blocks counted one after the other add up to the whole).
    const std::size_t n = text.size();
    const char* data = text.data();
    int64_t count = 0;
    std::size_t pos = begin;
#if defined(__SSE2__)
    // Sixteen characters at a time, a byte counter for each: a run of 255 steps cannot overflow
    // one, and the sums of absolute differences then add the sixteen counters up.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    const auto fits = [&] { return pos + 16 <= end && pos + 17 <= n; };
    while (fits()) {
        __m128i counters = zero;
        for (int step = 0; step < 255 && fits(); ++step, pos += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos + 1));
            const __m128i ends =
                _mm_or_si128(_mm_cmpeq_epi8(chunk, lf),
                             _mm_andnot_si128(_mm_cmpeq_epi8(next, lf), _mm_cmpeq_epi8(chunk, cr)));
            counters = _mm_sub_epi8(counters, ends); // a match is -1
        }
        const __m128i sums = _mm_sad_epu8(counters, zero);
        count += _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
    }
#endif
    for (; pos < end; ++pos)
        if (data[pos] == '\n' || (data[pos] == '\r' && (pos + 1 == n || data[pos + 1] != '\n')))
            ++count;
    return count;
}

int64_t countProgramLines(std::string_view text)
{
    return countLineBreaks(text, 0, text.size()) + (endsInsideALine(text) ? 1 : 0);
}

int64_t lineNumberAt(std::string_view text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    int64_t line = 1;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t brk = findLineBreak(text, pos);
        if (brk >= offset)
            return line;
        pos = afterLineBreak(text, brk);
        if (pos > offset) // inside a CR LF pair
            return line;
        ++line;
    }
}

} // namespace prelvan

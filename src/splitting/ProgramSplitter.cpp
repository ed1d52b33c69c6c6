#include "splitting/ProgramSplitter.h"

#include "common/ProgramLines.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace prelvan {

PartSizeReading readPartSize(std::string_view text)
{
    std::size_t pos = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        pos = 1;
    }
    if (pos == text.size())
        return {PartSizeReading::NotAWholeNumber, 0};

    // Digits are accumulated only up to just past the limit, so any length of input is safe.
    int64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c < '0' || c > '9')
            return {PartSizeReading::NotAWholeNumber, 0};
        if (magnitude <= kMaxPartSizeKb)
            magnitude = magnitude * 10 + (c - '0');
    }
    if (magnitude == 0)
        return {PartSizeReading::Ok, 0};
    if (negative || magnitude > kMaxPartSizeKb)
        return {PartSizeReading::OutOfRange, 0};
    return {PartSizeReading::Ok, static_cast<int32_t>(magnitude)};
}

namespace {

// Set bits of a word. std::popcount becomes a library call where the processor's own count is not
// assumed (the default x86-64 target); this is a handful of instructions inline.
int countBits(uint64_t word)
{
#if defined(__POPCNT__)
    return std::popcount(word);
#else
    word -= (word >> 1) & 0x5555555555555555ULL;
    word = (word & 0x3333333333333333ULL) + ((word >> 2) & 0x3333333333333333ULL);
    word = (word + (word >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return int((word * 0x0101010101010101ULL) >> 56);
#endif
}

// Goes on from search.scanned to the end of rest, or until the character sought, which it sets.
void scanForCharacter(std::string_view rest, PartSearch& search)
{
    const char* const data = rest.data();
    const std::size_t size = rest.size();
    std::size_t pos = search.scanned;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    // Sixty-four bytes at a time: a bit per byte for CR and for LF.
    for (; pos + 64 <= size; pos += 64) {
        uint64_t crs = 0;
        uint64_t lfs = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos + 16 * k));
            crs |= uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, cr)))) << (16 * k);
            lfs |= uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, lf)))) << (16 * k);
        }
        const uint64_t others = ~(crs | lfs);
        const int64_t inBlock = countBits(others);
        // An LF exactly where a CR went before it, and nowhere else.
        const uint64_t paired = (crs << 1) | uint64_t(search.crBefore);
        if (inBlock < search.remaining) {
            search.crLfOnly = search.crLfOnly && paired == lfs;
            search.crBefore = (crs >> 63) != 0;
            search.remaining -= inBlock;
            continue;
        }
        uint64_t left = others;
        for (int64_t k = 1; k < search.remaining; ++k)
            left &= left - 1;
        const int bit = std::countr_zero(left);
        const uint64_t upTo = bit == 63 ? ~uint64_t(0) : (uint64_t(2) << bit) - 1;
        search.crLfOnly = search.crLfOnly && (paired & upTo) == (lfs & upTo);
        search.remaining = 0;
        search.scanned = search.characterAt = pos + std::size_t(bit);
        return;
    }
#endif
    for (; pos < size; ++pos) {
        const char c = data[pos];
        if (c == '\n' ? !search.crBefore : search.crBefore)
            search.crLfOnly = false;
        search.crBefore = c == '\r';
        if (c != '\r' && c != '\n' && --search.remaining == 0) {
            search.scanned = search.characterAt = pos;
            return;
        }
    }
    search.scanned = size;
}

// The lines of text, each followed by CR LF.
void appendLines(std::string_view text, std::string& out)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t brk = findLineBreak(text, pos);
        out.append(text.substr(pos, brk - pos));
        out += "\r\n";
        pos = afterLineBreak(text, brk);
    }
}

// Hands over the part text[0, end): as it stands, or with its breaks made CR LF in `copy`.
bool handOver(std::string_view text, std::size_t end, bool inPlace, std::string& copy, PartSink& sink,
              SplitResult& result)
{
    std::string_view bytes = text.substr(0, end);
    if (!inPlace) {
        copy.clear();
        appendLines(bytes, copy);
        bytes = copy;
    }
    if (!sink.writePart(result.partsWritten + 1, bytes)) {
        result.status = SplitResult::WriteFailed;
        return false;
    }
    ++result.partsWritten;
    return true;
}

} // namespace

PartSearch::PartSearch(int32_t sizeKb) : remaining(int64_t(sizeKb) * kCharsPerPartKb + 1) {}

// A part closes before the first line that starts once its characters exceed the threshold: it
// ends with the line that holds its (threshold + 1)-th character, or with the text. Line lengths
// leave out their breaks, so the characters of a run of whole lines are its bytes that are
// neither CR nor LF, and a part is measured without walking it line by line.
std::size_t partEnd(std::string_view rest, PartSearch& search, bool atEnd, bool& inPlace)
{
    if (search.characterAt == std::string_view::npos) {
        scanForCharacter(rest, search);
        if (search.characterAt == std::string_view::npos) {
            if (!atEnd || rest.empty())
                return 0;
            inPlace = search.crLfOnly && !search.crBefore && rest.back() == '\n';
            return rest.size();
        }
        search.scanned = search.characterAt;
    }
    // The rest of the character's line: no break before its own, which tells the end.
    const std::size_t brk = findLineBreak(rest, search.scanned);
    if (!atEnd && (brk == rest.size() || (rest[brk] == '\r' && brk + 1 == rest.size()))) {
        search.scanned = brk;
        return 0;
    }
    const std::size_t end = afterLineBreak(rest, brk);
    inPlace = search.crLfOnly && end == brk + 2;
    return end;
}

SplitResult splitProgram(std::string_view text, int32_t sizeKb, PartSink& sink, const CancelCheck& cancelled)
{
    // A negative threshold would never let a line in: the split would not end.
    if (sizeKb < 0 || sizeKb > kMaxPartSizeKb)
        return {SplitResult::SizeOutOfRange, 0};
    if (text.empty())
        return {SplitResult::EmptyText, 0};

    // A part whose lines all end in CR LF is a stretch of the text and is handed over as it
    // stands; only one with other line breaks (or none at the very end) is built as a copy.
    SplitResult result;
    std::string copy; // reused from part to part
    while (!text.empty()) {
        stopIfCancelled(cancelled); // a part is found by a scan of its bytes alone: quick
        PartSearch search(sizeKb);
        bool inPlace = false;
        const std::size_t end = partEnd(text, search, true, inPlace);
        if (!handOver(text, end, inPlace, copy, sink, result))
            return result;
        text.remove_prefix(end);
    }
    return result;
}

PieceSplitter::PieceSplitter(int32_t sizeKb, PartSink& sink) : sizeKb_(sizeKb), sink_(sink), search_(sizeKb)
{
    // A negative threshold would never let a line in: the split would not end.
    if (sizeKb < 0 || sizeKb > kMaxPartSizeKb)
        result_.status = SplitResult::SizeOutOfRange;
}

char* PieceSplitter::room(std::size_t n)
{
    if (capacity_ - size_ >= n)
        return held_.get() + size_;
    // What is left of the part being cut moves to the front once the bytes cut off before it are
    // at least as many, so that no byte is moved more than once on average; otherwise the buffer
    // doubles. Either way the work stays linear in the text, whatever the steps of the reading.
    const std::size_t kept = size_ - start_;
    if (start_ >= kept && capacity_ - kept >= n) {
        std::memmove(held_.get(), held_.get() + start_, kept);
    } else {
        const std::size_t capacity = std::max(kept + n, 2 * capacity_);
        auto grown = std::make_unique_for_overwrite<char[]>(capacity);
        if (kept > 0)
            std::memcpy(grown.get(), held_.get() + start_, kept);
        held_ = std::move(grown);
        capacity_ = capacity;
    }
    start_ = 0;
    size_ = kept;
    return held_.get() + size_;
}

bool PieceSplitter::took(std::size_t got)
{
    size_ += got;
    any_ = any_ || got > 0;
    return cut(false);
}

bool PieceSplitter::cut(bool atEnd)
{
    if (result_.status != SplitResult::Done)
        return false;
    for (;;) {
        const std::string_view rest(held_.get() + start_, size_ - start_);
        bool inPlace = false;
        const std::size_t end = partEnd(rest, search_, atEnd, inPlace);
        if (end == 0)
            return true;
        if (!handOver(rest, end, inPlace, copy_, sink_, result_))
            return false;
        start_ += end;
        search_ = PartSearch(sizeKb_);
    }
}

SplitResult PieceSplitter::finish()
{
    if (result_.status == SplitResult::SizeOutOfRange)
        return result_;
    if (!any_)
        return {SplitResult::EmptyText, 0};
    cut(true);
    return result_;
}

} // namespace prelvan

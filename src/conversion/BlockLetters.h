#pragma once

#include <cstdint>
#include <string_view>

namespace prelvan {

// Which address letters and marks ("$" to "Z": "%", "(", the digits and the capitals among them) a
// block holds, found in one pass over it.
//
// A conversion asks a block for a dozen letters, most of them absent; each search reads the whole
// line. One pass that notes every byte of the range answers all of them. The set describes the line
// it was taken from: a conversion rewrites numbers only, which leaves it true, and a step that
// inserts a letter asks the line itself afterwards.
inline constexpr unsigned blockLettersFirst = '$';
static_assert('Z' - blockLettersFirst < 64);

// Each byte's bit in a BlockLetters set; none for a byte outside the range.
struct BlockLetterBits {
    uint64_t bits[256] = {};
    constexpr BlockLetterBits()
    {
        for (unsigned c = blockLettersFirst; c <= 'Z'; ++c)
            bits[c] = uint64_t(1) << (c - blockLettersFirst);
    }
};

class BlockLetters {
public:
    explicit BlockLetters(std::string_view line)
    {
        // A byte's bit from a table: a load and an "or" a byte, with no test.
        uint64_t bits = 0;
        for (const char c : line)
            bits |= kBitOf.bits[static_cast<unsigned char>(c)];
        bits_ = bits;
    }

    // Whether the line holds c; true for a byte outside the range, which the set does not track.
    bool has(char c) const
    {
        const unsigned offset = static_cast<unsigned char>(c) - kFirst;
        return offset >= 64 || ((bits_ >> offset) & 1) != 0;
    }

private:
    static constexpr unsigned kFirst = blockLettersFirst;
    static constexpr BlockLetterBits kBitOf{};
    uint64_t bits_ = 0;
};

} // namespace prelvan

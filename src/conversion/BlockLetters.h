#pragma once

#include <cstdint>
#include <string_view>

namespace prelvan {

// Which address letters and marks ("$" to "Z" but the digits: "%", "(" and the capitals among them)
// a block holds, found in one pass over it.
//
// A conversion asks a block for a dozen letters, most of them absent; each search reads the whole
// line. One pass that notes every byte of the range answers all of them. The set describes the line
// it was taken from: a conversion or a renumbering of decimal digits rewrites numbers only, which
// leaves it true, and a step that inserts a letter asks the line itself afterwards. Digits are not
// tracked for that reason: the set is taken as the line is copied, before its block number is
// rewritten (a renumbering that takes a sign, a "$" or hexadecimal letters takes the set anew).
inline constexpr unsigned blockLettersFirst = '$';
static_assert('Z' - blockLettersFirst < 64);

// Each byte's bit in a BlockLetters set; none for a byte outside the range.
struct BlockLetterBits {
    uint64_t bits[256] = {};
    constexpr BlockLetterBits()
    {
        for (unsigned c = blockLettersFirst; c <= 'Z'; ++c)
            if (c < '0' || c > '9')
                bits[c] = uint64_t(1) << (c - blockLettersFirst);
    }
};

class BlockLetters {
public:
    BlockLetters() = default;
    explicit BlockLetters(std::string_view line)
    {
        for (const char c : line)
            note(c);
    }
    // Adds a byte of the line: a load and an "or", with no test.
    void note(char c) { bits_ |= kBitOf.bits[static_cast<unsigned char>(c)]; }

    // Whether the line holds c; true for a byte the set does not track.
    bool has(char c) const
    {
        const unsigned offset = static_cast<unsigned char>(c) - kFirst;
        return offset >= 64 || (((bits_ | kUntracked) >> offset) & 1) != 0;
    }

    // A block holding "%" or "$" (outside its comments) is left as it stands by every conversion.
    bool leftAlone() const { return has('%') || has('$'); }

private:
    static constexpr unsigned kFirst = blockLettersFirst;
    static constexpr BlockLetterBits kBitOf{};
    static constexpr uint64_t kUntracked = ((uint64_t(1) << 10) - 1) << ('0' - kFirst);
    uint64_t bits_ = 0;
};

} // namespace prelvan

#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace prelvan {

// A short number text held without an allocation, at the front of its room. The writers find a
// text's length first and then put each digit in its place, so that the text can be written where
// it is to stay (a planned word's) and never copied out of the buffer that was just written.
// A wide load of bytes only just stored one or two at a time cannot take them from the processor's
// queue of stores (store-to-load forwarding fails) and waits until those stores reach the cache:
// a store-forwarding stall, which the comments elsewhere call by that name.
struct NumberChars {
    static constexpr std::size_t kRoom = 24;     // more than the longest text the writers make (17)
    static constexpr std::size_t kReadable = 16; // can be read from the start of any text, so that
                                                 // a short one is copied in one fixed-size move
    static_assert(kReadable <= kRoom);
    char chars[kRoom];
    uint8_t size = 0;
    std::string_view view() const { return std::string_view(chars, size); }
    static NumberChars of(std::string_view text)
    {
        NumberChars out;
        out.size = static_cast<uint8_t>(text.size());
        text.copy(out.chars, text.size());
        return out;
    }
};

} // namespace prelvan

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace prelvan {

// One line of a program as the controller reads it, independently of the conversions' reading.
//
// A comment runs from "(" to the next ")", or to the end of the line when none follows; it is no
// word and ends the word in front of it ("X1(a)0" is X1). A word is an upper-case letter outside a
// comment followed by a number: blanks may stand between them, then an optional sign, digits and
// an optional "." with more digits ("X-.5", "X10.", "X 3"). There is no exponent: in "X1E3" the E
// is a word of its own. Words may stand in any order; of a letter given twice the first counts,
// except G, whose every word counts. Anything else outside comments is skipped.
//
// Code page 1251 bytes; any byte string is read, in one pass over the line.
class BlockWords {
public:
    explicit BlockWords(std::string_view line);

    struct Word {
        double value = 0.0;
        bool present = false;  // the letter stands with a readable number
        bool pointed = false;  // its number is written with a "."
        bool trailing = false; // and nothing after it ("10.")
    };

    // A number that cannot be read: a sign or "." without digits, or beyond the range of numbers.
    struct BadNumber {
        char letter;
        std::string text; // as written, blanks after the letter left out
        bool outOfRange;
    };

    const Word& word(char letter) const { return words_[static_cast<std::size_t>(letter - 'A')]; }
    bool has(char letter) const { return word(letter).present; }
    // Of the G words: the last of G0 to G3 (-1 when none), the last of G90 and G91 (0 when none),
    // and whether G41 or G42 stands (cutter radius compensation switched on).
    int motion() const { return motion_; }
    int distanceMode() const { return distanceMode_; }
    bool compensation() const { return compensation_; }
    const std::vector<BadNumber>& badNumbers() const { return bad_; }
    // Outside comments the line holds "%" or "$" and nothing else but blanks: a program marker.
    bool marker() const { return marker_; }
    // A "%" or "$" stands outside comments, with or without other words.
    bool markerSign() const { return markerSign_; }
    // A number of any word, G included, is written with a ".".
    bool anyPointed() const { return anyPointed_; }

private:
    std::array<Word, 26> words_{};
    int motion_ = -1;
    int distanceMode_ = 0;
    bool compensation_ = false;
    std::vector<BadNumber> bad_;
    bool marker_ = false;
    bool markerSign_ = false;
    bool anyPointed_ = false;
};

} // namespace prelvan

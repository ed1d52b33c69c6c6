/*
 * Reads one program line from left to right in the constructor; the accessors then only return
 * what was stored. Each pass of the loop skips a comment, a sign or a blank, or takes a letter
 * with the number behind it. G numbers go into the mode fields, other readable numbers into a slot
 * per letter, and unreadable ones into a list.
 */
#include "toolpath/BlockWords.h"

#include <charconv>

namespace prelvan {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

BlockWords::BlockWords(std::string_view line)
{
    bool markerSign = false;
    bool other = false;
    std::size_t at = 0;
    while (at < line.size()) {
        const char c = line[at];
        if (c == '(') {
            const std::size_t close = line.find(')', at + 1);
            at = close == std::string_view::npos ? line.size() : close + 1;
            continue;
        }
        if (c == '%' || c == '$') {
            markerSign = true;
            ++at;
            continue;
        }
        if (isBlank(c)) {
            ++at;
            continue;
        }
        // Reached by any character that is not a blank, a marker sign or part of a comment,
        // lower-case letters and stray digits included, so each of these keeps the line from being
        // a marker.
        other = true;
        if (c < 'A' || c > 'Z') {
            ++at;
            continue;
        }
        // The number after the letter stops at the first character that cannot continue it, so
        // a comment or the next letter ends it.
        std::size_t p = at + 1;
        while (p < line.size() && isBlank(line[p]))
            ++p;
        const std::size_t begin = p;
        const bool negative = p < line.size() && line[p] == '-';
        if (p < line.size() && (line[p] == '-' || line[p] == '+'))
            ++p;
        const std::size_t digitsBegin = p;
        std::size_t digits = 0;
        bool wholeDigits = false; // a digit other than 0 before the point
        while (p < line.size() && isDigit(line[p])) {
            wholeDigits = wholeDigits || line[p] != '0';
            ++p;
            ++digits;
        }
        const bool pointed = p < line.size() && line[p] == '.';
        bool trailing = pointed;
        if (pointed) {
            ++p;
            while (p < line.size() && isDigit(line[p])) {
                ++p;
                ++digits;
                trailing = false;
            }
        }
        // Without a number the scan resumes right behind the letter: in "X Y5" the X is dropped
        // and Y is still read as 5.
        at = begin == p ? at + 1 : p;
        if (begin == p)
            continue; // a letter without a number is no word
        const std::string_view text = line.substr(begin, p - begin);
        if (digits == 0) {
            bad_.push_back({c, std::string(text), false});
            continue;
        }
        double value = 0.0;
        // Starts behind the sign, because from_chars does not accept "+"; the minus is applied
        // afterwards. The range holds only digits and a point, so no exponent can slip in.
        const auto read = std::from_chars(line.data() + digitsBegin, line.data() + p, value);
        // from_chars gives this same error for numbers too large and too small, and leaves value
        // untouched. A non-zero digit before the point tells the two apart.
        if (read.ec == std::errc::result_out_of_range) {
            if (wholeDigits) {
                bad_.push_back({c, std::string(text), true});
                continue;
            }
            value = 0.0; // a fraction too small for a double reads as nothing at all
        }
        if (negative)
            value = -value;
        anyPointed_ = anyPointed_ || pointed;
        if (c == 'G') {
            // Compared as numbers, so "G02" and "G2" are the same, while "G1.5" matches nothing
            // and is passed over.
            if (value == 0.0 || value == 1.0 || value == 2.0 || value == 3.0)
                motion_ = static_cast<int>(value);
            else if (value == 90.0 || value == 91.0)
                distanceMode_ = static_cast<int>(value);
            else if (value == 41.0 || value == 42.0)
                compensation_ = true;
            continue;
        }
        Word& word = words_[static_cast<std::size_t>(c - 'A')];
        // A number that went to the bad list does not take the slot: in "X- X5" the word X is 5.
        if (!word.present)
            word = {value, true, pointed, trailing && digits > 0};
    }
    markerSign_ = markerSign;
    marker_ = markerSign && !other;
}

} // namespace prelvan

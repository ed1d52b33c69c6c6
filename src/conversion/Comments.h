#pragma once

#include <string>

namespace prelvan {

// Comments are text, not words, for the conversions. A comment runs from "(" to the next ")" on the
// line, or to the end of the line when no ")" follows; a "(" inside a comment belongs to it. The
// conversions find words by their letters anywhere in the line, so they are given their blocks with
// every comment character replaced by "(": no word search matches it, no number takes it, and a
// comment between a letter and its number ends the word ("X(1)5" is an X without a number).

// Masks every comment of the line in place, one that runs to the end of the line included: what a
// block read for its words (the next block of a compensation block) looks like.
void maskComments(std::string& line);

// A block whose comments are out of the conversion's sight while it is rewritten. The constructor
// masks the closed comments and takes off one that runs to the end of the line, so that a word
// appended "at the end of the line" goes in front of it (the controller would never read it
// behind). restore() writes each comment back over its mask, in order, and puts the open one back
// at the end. This holds because a conversion writes only letters and numbers and removes only the
// number of a word, never a "(": every mask comes back whole and in its place among the words. A
// line without "(" costs one search.
class HiddenComments {
public:
    explicit HiddenComments(std::string& line);
    void restore(std::string& line) const;

private:
    std::string closed_; // the characters of the closed comments, in order
    std::string open_;   // the comment that runs to the end of the line
};

} // namespace prelvan

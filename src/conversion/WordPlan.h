#pragma once

#include "conversion/BlockLetters.h"
#include "conversion/NumberChars.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace prelvan {

// The words of a block that a conversion rewrites alike whatever came before them (a number read
// as written, scaled, its text written back, with nothing of the program's state in it) are
// planned ahead: read, counted and written into a plan on the clean-up thread, so that the
// converting thread only puts each text in its place and keeps its value.
//
// A plan holds only the common word: the number right after the first occurrence of its letter,
// plain (no exponent, at most 15 digits, ended within the ten characters after the letter or by the
// next word's letter just after them), whose
// new text fits in ten characters. Anything else is left to the conversion's own reading, which
// gives the same for a planned word. A plan is made for a block as the conversion's steps receive
// it, its comments hidden (Comments.h), and stays true while the conversion rewrites it: a rewrite changes
// only the number of the word it reads, an insertion puts a whole word of a letter the block lacked in front
// of a letter or at the end, and a scan of a planned number stops at the letter after it.
//
// A centre (I, J) measured from the current point is planned from the point the plans of the blocks
// before it leave, and holds only for a run that finds the point there.

// A planned word: where its letter stands in the block and its number's length, the value the
// conversion keeps, and the text that replaces the number (none for a word only read), written
// there by the number writers themselves; for a centre, the point it is measured from.
struct PlannedWord {
    double value = 0.0;
    double origin = 0.0;
    uint32_t letterAt = 0;
    uint8_t numberLength = 0;
    NumberChars text;
};

// The letters a plan can hold: the words the conversions scale or read.
inline constexpr std::string_view kPlannedLetters = "XYZIJAUKR";

// A letter's place in kPlannedLetters, or kNotPlanned; from a table, as it is asked for every word.
inline constexpr uint8_t kNotPlanned = 0xFF;
struct PlannedLetterIndex {
    uint8_t index[256] = {};
    constexpr PlannedLetterIndex()
    {
        for (uint8_t& entry : index)
            entry = kNotPlanned;
        for (std::size_t k = 0; k < kPlannedLetters.size(); ++k)
            index[static_cast<unsigned char>(kPlannedLetters[k])] = static_cast<uint8_t>(k);
    }
    unsigned of(char letter) const { return index[static_cast<unsigned char>(letter)]; }
};
inline constexpr PlannedLetterIndex kPlannedLetterIndex{};

// Which planned words a block has, and where they are.
class BlockPlan {
public:
    BlockPlan() = default;
    BlockPlan(const PlannedWord* words, uint16_t letters) : words_(words), letters_(letters) {}
    // The planned word for the letter, or nullptr.
    const PlannedWord* word(char letter) const
    {
        const unsigned index = kPlannedLetterIndex.of(letter);
        if (index == kNotPlanned || ((letters_ >> index) & 1u) == 0)
            return nullptr;
        // The words before it, one for each letter bit below its own (a few at most: counted one
        // by one, which needs no processor instruction of its own).
        std::size_t before = 0;
        for (unsigned below = letters_ & ((1u << index) - 1u); below != 0; below &= below - 1)
            ++before;
        return words_ + before;
    }

private:
    const PlannedWord* words_ = nullptr;
    uint16_t letters_ = 0; // bit k: a word for kPlannedLetters[k]
};

// Collects the plans of many blocks, word after word; a block's words are added in the order of
// kPlannedLetters.
class BlockPlanner {
public:
    void clear()
    {
        words_.clear();
        starts_.clear();
        letters_.clear();
        point_ = PlannedPoint();
    }
    void reserve(std::size_t blocks)
    {
        starts_.reserve(blocks);
        letters_.reserve(blocks);
    }
    void startBlock()
    {
        starts_.push_back(static_cast<uint32_t>(words_.size()));
        letters_.push_back(0);
    }
    // A word for the current block, made in its place (one made elsewhere and copied in would be
    // read in wide loads of bytes only just stored: a store-forwarding stall, NumberChars.h): kept
    // for the letter, or dropped.
    PlannedWord& newWord() { return words_.emplace_back(); }
    void keep(char letter) { letters_.back() |= static_cast<uint16_t>(1u << kPlannedLetterIndex.of(letter)); }
    void drop() { words_.pop_back(); }
    // The plan of the k-th block, valid until the next change.
    BlockPlan plan(std::size_t block) const
    {
        return BlockPlan(words_.data() + starts_[block], letters_[block]);
    }
    BlockPlan currentPlan() const { return plan(starts_.size() - 1); }

    // The current point the blocks planned so far leave, as far as their plans tell: the values of
    // the last X and Y planned; unknown after a block that may have moved it unplanned.
    struct PlannedPoint {
        std::optional<double> x;
        std::optional<double> y;
    };
    PlannedPoint& point() { return point_; }

private:
    std::vector<PlannedWord> words_;
    std::vector<uint32_t> starts_;
    std::vector<uint16_t> letters_;
    PlannedPoint point_;
};

// Plans the words of one block (its comments hidden, its letters found) into the planner's current
// block.
using PlanBlockRoutine = void (*)(std::string_view line, const BlockLetters& letters, BlockPlanner& planner);

} // namespace prelvan

#include "conversion/WordPlanning.h"

#include "conversion/Comments.h"
#include "conversion/NcWord.h"
#include "conversion/NumberChars.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace prelvan {

namespace {

// The very origin, to the bit: the count a centre was planned from is exact for that double only.
bool sameDouble(double a, double b)
{
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// Where the word's number stands, as the word routines leave it after reading it; the letter's
// place is returned.
std::size_t placeWord(std::string_view line, char letter, const PlannedWord& word, ConversionState& state)
{
    const std::size_t at = findByte(line, letter);
    state.ValuePos = static_cast<int32_t>(std::min<std::size_t>(at + 2, INT32_MAX));
    state.ValueCode = word.numberLength + 1;
    return at;
}

// A move of this many bytes is a few loads and stores; one of the length at hand is a call, or a
// string instruction, that decides on the length first.
constexpr std::size_t kFixedMove = NumberChars::kReadable;

// Copies the line's bytes [from, end) to `to` in fixed-size moves as far as the line has bytes to
// read for them, which may write up to kFixedMove - 1 bytes past the copy; returns the copy's end.
char* copyOfLine(char* to, std::string_view line, std::size_t from, std::size_t end)
{
    char* const copyEnd = to + (end - from);
    for (; from < end && from + kFixedMove <= line.size(); from += kFixedMove, to += kFixedMove)
        std::memcpy(to, line.data() + from, kFixedMove);
    for (; from < end; ++from, ++to)
        *to = line[from];
    return copyEnd;
}

} // namespace

namespace {

// Inlined into its callers: left to the compiler in this file it is called, and the calls alone
// add about 1 % to a scaled conversion's instructions.
[[gnu::always_inline]] inline void planScaledWord(std::string_view line, char letter, const Scaling& scaling,
                                                  double origin, PlanText text, BlockPlanner& planner)
{
    const std::size_t at = findByte(line, letter);
    PlainDigits plain;
    if (at > UINT32_MAX || !plainWordAt(line, at, plain))
        return;
    CountedValue count;
    PlannedWord& word = planner.newWord();
    if (readScaled(plain, scaling, origin, count) && text(count, word)) {
        word.value = count.value;
        word.origin = origin;
        word.letterAt = static_cast<uint32_t>(at);
        word.numberLength = static_cast<uint8_t>(plain.stop);
        planner.keep(letter);
    } else {
        planner.drop();
    }
}

void planReadWord(std::string_view line, char letter, BlockPlanner& planner)
{
    const std::size_t at = findByte(line, letter);
    PlainDigits plain;
    if (at > UINT32_MAX || !plainWordAt(line, at, plain))
        return;
    const double value = readValueText(plain);
    PlannedWord& word = planner.newWord();
    word.value = value;
    word.letterAt = static_cast<uint32_t>(at);
    word.numberLength = static_cast<uint8_t>(plain.stop);
    planner.keep(letter);
}

} // namespace

void planBlock(PlanBlockRoutine plan, std::string_view line, const BlockLetters& letters,
               BlockPlanner& planner, std::string& hidden)
{
    planner.startBlock();
    if (!letters.has('(')) {
        plan(line, letters, planner);
        return;
    }
    hidden.assign(line);
    const HiddenComments comments(hidden);
    plan(hidden, BlockLetters(hidden), planner);
}

void planScaledWords(std::string_view line, const BlockLetters& letters, std::string_view planned,
                     const Scaling& scaling, PlanText text, BlockPlanner& planner)
{
    if (letters.leftAlone())
        return;
    for (const char letter : planned)
        if (letters.has(letter))
            planScaledWord(line, letter, scaling, 0.0, text, planner);
}

void planCentreWords(std::string_view line, const BlockLetters& letters, const Scaling& scaling,
                     PlanText text, BlockPlanner& planner)
{
    BlockPlanner::PlannedPoint& point = planner.point();
    if (!letters.leftAlone()) {
        if (letters.has('I') && point.x)
            planScaledWord(line, 'I', scaling, *point.x, text, planner);
        if (letters.has('J') && point.y)
            planScaledWord(line, 'J', scaling, *point.y, text, planner);
    }
    // A block with a coordinate moves the point to it; one whose coordinate has no plan, to where
    // only the run knows.
    const BlockPlan plan = planner.currentPlan();
    const auto moved = [&](char letter, std::optional<double>& coordinate) {
        if (letters.has(letter)) {
            const PlannedWord* word = plan.word(letter);
            coordinate = word ? std::optional(word->value) : std::nullopt;
        }
    };
    moved('X', point.x);
    moved('Y', point.y);
}

void planReadWords(std::string_view line, const BlockLetters& letters, std::string_view planned,
                   BlockPlanner& planner)
{
    if (letters.leftAlone())
        return;
    for (const char letter : planned)
        if (letters.has(letter))
            planReadWord(line, letter, planner);
}

bool writePlannedWord(std::string& line, char letter, ConversionRun& run, double& value, double origin)
{
    const PlannedWord* word = run.plan.word(letter);
    if (!word || !sameDouble(word->origin, origin))
        return false;
    placeWord(line, letter, *word, run.state);
    run.word = ValueRead{};
    writePlannedText(line, *word, run.state);
    value = word->value;
    return true;
}

bool writePlannedBlock(std::string& line, const BlockCodes& codes, const BlockLetters& letters,
                       std::span<const PlannedStep> steps, ConversionRun& run)
{
    if (codes.compensation || (letters.has('I') && !(letters.has('X') && letters.has('Y'))))
        return false;
    // The words the block holds, in the order they are written: each has its plan, or nothing is done.
    struct Placed {
        const PlannedWord* word;
        const PlannedStep* step;
    };
    std::array<Placed, kPlannedLetters.size()> placed;
    std::size_t count = 0;
    for (const PlannedStep& step : steps) {
        if (!letters.has(step.letter))
            continue;
        const PlannedWord* word = run.plan.word(step.letter);
        if (!word || !sameDouble(word->origin, step.origin) || count == placed.size())
            return false;
        placed[count++] = Placed{word, &step};
    }
    if (count == 0)
        return true;
    // The word written last is the one the read position is left on.
    const PlannedWord* const last = placed[count - 1].word;
    for (std::size_t k = 0; k < count; ++k)
        *placed[k].step->value = placed[k].word->value;

    // Now in the order of the line, as they are written into the new one.
    std::size_t newSize = line.size();
    for (std::size_t k = 0; k < count; ++k) {
        newSize += placed[k].word->text.size;
        newSize -= placed[k].word->numberLength;
        for (std::size_t j = k; j > 0 && placed[j - 1].word->letterAt > placed[j].word->letterAt; --j)
            std::swap(placed[j - 1], placed[j]);
    }
    std::string& out = run.rewritten;
    // It becomes the line: with the line's room, which the word routines count on to grow in.
    if (out.capacity() < line.capacity())
        out.reserve(line.capacity());
    // Texts and pieces of the line go in as moves of a fixed size, which may write past their end
    // into what comes next: the room for that is cut off at the end.
    out.resize(newSize + kFixedMove);
    char* const begin = out.data();
    char* to = begin;
    std::size_t from = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const PlannedWord& word = *placed[k].word;
        const std::size_t numberAt = std::size_t{word.letterAt} + 1;
        to = copyOfLine(to, line, from, numberAt);
        if (placed[k].step->renamedTo != 0)
            to[-1] = placed[k].step->renamedTo;
        if (&word == last)
            run.state.ValuePos = static_cast<int32_t>(std::min<std::size_t>(to - begin + 1, INT32_MAX));
        std::memcpy(to, word.text.chars, kFixedMove);
        to += word.text.size;
        from = numberAt + word.numberLength;
    }
    copyOfLine(to, line, from, line.size());
    out.resize(newSize);
    run.state.ValueCode = last->numberLength + 1;
    run.word = ValueRead{};
    line.swap(out);
    return true;
}

bool readPlannedWord(std::string_view line, char letter, ConversionRun& run, double& value)
{
    const PlannedWord* word = run.plan.word(letter);
    if (!word)
        return false;
    const std::size_t at = placeWord(line, letter, *word, run.state);
    run.word = ValueRead{line.substr(at + 1, word->numberLength), std::nullopt};
    value = word->value;
    return true;
}

} // namespace prelvan

#pragma once

#include "conversion/BlockLetters.h"
#include "conversion/BlockSteps.h"
#include "conversion/Conversion.h"
#include "conversion/NumberReading.h"
#include "conversion/WordPlan.h"

#include <span>
#include <string>
#include <string_view>

namespace prelvan {

// Plans made and written: the words of WordPlan.h planned ahead on the clean-up thread, and put
// in their places by the conversion.

// Plans a block as the conversion's steps receive it: its comments hidden (Comments.h), its letters
// those outside them. `hidden` is room for the hidden copy of a block with comments.
void planBlock(PlanBlockRoutine plan, std::string_view line, const BlockLetters& letters,
               BlockPlanner& planner, std::string& hidden);

// Plans the block's words for the given letters (a part of kPlannedLetters, in its order) that it
// holds, each when it is the common word: counted as `scaling` says from no origin, its text the one
// `text` gives for the count (planReplacement or planReplacementFixed), as readScaledWord and the
// Replace routines would read and write it. A block holding "%" or "$" gets no plan: the
// conversions leave it alone.
using PlanText = bool (*)(const CountedValue& value, PlannedWord& word);
void planScaledWords(std::string_view line, const BlockLetters& letters, std::string_view planned,
                     const Scaling& scaling, PlanText text, BlockPlanner& planner);
// The same for words that are only read: their values as readPresentValue reads them.
void planReadWords(std::string_view line, const BlockLetters& letters, std::string_view planned,
                   BlockPlanner& planner);
// The same for the centre words I and J, counted from the current point the blocks planned before
// leave (planScaledWords' origin), when that is known; and then the point this block leaves.
void planCentreWords(std::string_view line, const BlockLetters& letters, const Scaling& scaling,
                     PlanText text, BlockPlanner& planner);

// What readScaledWord and a Replace routine do to a common word, done with its plan when the run has
// one for the letter, made from `origin`: its text put in place of its number, ValuePos and ValueCode
// left on it, run.word emptied, its value into `value`. False, with nothing done, without a plan.
bool writePlannedWord(std::string& line, char letter, ConversionRun& run, double& value, double origin = 0.0);
// What readPresentValue does for a common word, done with its plan; false without one.
bool readPlannedWord(std::string_view line, char letter, ConversionRun& run, double& value);

// A word that a block's rewrite from its plan takes: its letter, the origin its plan must have been
// counted from (a centre's), where its value goes, and the letter it is renamed to, if any
// (renameRotaryWord's, done as the word is written).
struct PlannedStep {
    char letter;
    double origin;
    double* value;
    char renamedTo = 0;
};
// writePlannedWord for each word of `steps` (in the order the conversion writes them) that the block
// holds, done at once when every one of them has a plan: the same line and state, made in one pass
// into another buffer, so that no letter search and no move of the line's tail reads bytes only
// just stored (a store-forwarding stall, NumberChars.h). False, with nothing done, when one of them has none,
// or when the conversion would put a word in: a compensation block's I and J, an arc block's missing X or Y.
// (The plans tell where each word stands: nothing may have changed the block before.)
bool writePlannedBlock(std::string& line, const BlockCodes& codes, const BlockLetters& letters,
                       std::span<const PlannedStep> steps, ConversionRun& run);

} // namespace prelvan

#pragma once

#include "common/Cancel.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace prelvan {

// Outcome of replaceAll.
struct ReplaceOutcome {
    std::string text;
    std::size_t replacements = 0;
    // Offset just behind the text inserted by the last replacement; empty when nothing was replaced.
    std::optional<std::size_t> caret;
    // True when the restart-from-the-top rule would not end (or kept re-forming occurrences past the
    // work bound), so each occurrence of the original text was replaced once, left to right.
    bool singlePass = false;
};

// Replaces every occurrence of `find` in `text` by `replacement` with the restart-from-the-top rule:
// take the first occurrence in the whole current text, replace it, search again from the beginning,
// until none is left. Comparison is exact, byte for byte (case-sensitive; a CR LF is two bytes).
// Example: text "aaaa", find "aa", replacement "a" gives "a".
//
// The rule is computed in one left-to-right pass without rescanning the text per replacement: the
// work is proportional to the text plus the replacement texts scanned. Where the rule would never
// end (the replacement contains the search text, or replacements keep re-forming an occurrence),
// every occurrence of the original text is replaced once, left to right, instead. An empty search
// text replaces nothing.
//
// `workLimit` bounds the characters scanned while replacements grow or keep the text length; past
// it the rule counts as endless. Zero chooses a bound proportional to the text and the single-pass
// result, generous enough for every pair whose rule ends after a reasonable number of steps.
//
// `cancelled` is asked every few hundred thousand characters; once it says yes, Cancelled is thrown.
ReplaceOutcome replaceAll(std::string_view text, std::string_view find, std::string_view replacement,
                          std::size_t workLimit = 0, const CancelCheck& cancelled = {});

// Every non-overlapping occurrence of `find`, taken left to right in `text`, replaced once.
ReplaceOutcome replaceEachOnce(std::string_view text, std::string_view find, std::string_view replacement);

// Offset of the first occurrence of `find` starting at or after `from`, exact comparison; npos when
// there is none or `find` is empty.
std::size_t findFrom(std::string_view text, std::string_view find, std::size_t from);

} // namespace prelvan

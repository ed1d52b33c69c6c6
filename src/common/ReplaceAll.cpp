#include "common/ReplaceAll.h"

#include <vector>

namespace prelvan {

namespace {

// Characters between two questions whether to stop: a few milliseconds of work.
constexpr unsigned kCancelInterval = 1u << 18;

// Knuth-Morris-Pratt matcher of one search text. A state is the length of the longest prefix of the
// search text that ends the characters fed so far; it reaches size() on a match.
class Matcher {
public:
    explicit Matcher(std::string_view find) : find_(find), border_(find.size(), 0)
    {
        for (std::size_t i = 1, k = 0; i < find_.size(); ++i) {
            while (k > 0 && find_[i] != find_[k])
                k = border_[k - 1];
            if (find_[i] == find_[k])
                ++k;
            border_[i] = k;
        }
    }

    std::size_t size() const { return find_.size(); }

    // `state` is below size().
    std::size_t step(std::size_t state, char c) const
    {
        while (state > 0 && find_[state] != c)
            state = border_[state - 1];
        return find_[state] == c ? state + 1 : state;
    }

    bool occursIn(std::string_view text) const
    {
        std::size_t state = 0;
        for (char c : text) {
            state = step(state, c);
            if (state == size())
                return true;
        }
        return false;
    }

    std::size_t countOnce(std::string_view text, const CancelCheck& cancelled) const
    {
        CancelPoll cancelPoll(cancelled, kCancelInterval);
        std::size_t count = 0;
        std::size_t state = 0;
        for (char c : text) {
            cancelPoll.step();
            state = step(state, c);
            if (state == size()) {
                ++count;
                state = 0;
            }
        }
        return count;
    }

private:
    std::string_view find_;
    std::vector<std::size_t> border_;
};

ReplaceOutcome eachOnce(std::string_view text, const Matcher& matcher, std::string_view replacement,
                        const CancelCheck& cancelled = {})
{
    CancelPoll cancelPoll(cancelled, kCancelInterval);
    ReplaceOutcome outcome;
    outcome.text.reserve(text.size());
    const std::size_t m = matcher.size();
    std::size_t state = 0;
    for (char c : text) {
        cancelPoll.step();
        outcome.text.push_back(c);
        state = matcher.step(state, c);
        if (state == m) {
            outcome.text.resize(outcome.text.size() - m);
            outcome.text.append(replacement);
            outcome.caret = outcome.text.size();
            ++outcome.replacements;
            // Overlapping occurrences of the original text are not replaced again.
            state = 0;
        }
    }
    return outcome;
}

} // namespace

std::size_t findFrom(std::string_view text, std::string_view find, std::size_t from)
{
    if (find.empty() || from > text.size())
        return std::string_view::npos;
    const Matcher matcher(find);
    std::size_t state = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        state = matcher.step(state, text[i]);
        if (state == find.size())
            return i + 1 - find.size();
    }
    return std::string_view::npos;
}

ReplaceOutcome replaceEachOnce(std::string_view text, std::string_view find, std::string_view replacement)
{
    if (find.empty())
        return ReplaceOutcome{std::string(text), 0, std::nullopt, false};
    return eachOnce(text, Matcher(find), replacement);
}

ReplaceOutcome replaceAll(std::string_view text, std::string_view find, std::string_view replacement,
                          std::size_t workLimit, const CancelCheck& cancelled)
{
    const std::size_t m = find.size();
    if (m == 0 || m > text.size())
        return ReplaceOutcome{std::string(text), 0, std::nullopt, false};

    const Matcher matcher(find);
    const auto endless = [&] {
        ReplaceOutcome outcome = eachOnce(text, matcher, replacement, cancelled);
        outcome.singlePass = outcome.replacements > 0;
        return outcome;
    };
    // Every replacement leaves an occurrence behind.
    if (matcher.occursIn(replacement))
        return endless();

    // A shorter replacement shortens the text each time, so the rule ends; otherwise it may not.
    const bool mayNotEnd = replacement.size() >= m;
    if (mayNotEnd && workLimit == 0) {
        const std::size_t once = text.size() + matcher.countOnce(text, cancelled) * replacement.size();
        workLimit = 4 * once + (std::size_t(1) << 20);
    }

    // The current text is always `out` followed by `pending` read backwards. `out` holds no
    // occurrence, so the first occurrence in the whole text is the first one completed while
    // characters move from `pending` to `out`; replacing it puts the replacement back in front of
    // `pending`, where text it forms with its neighbours is found again.
    ReplaceOutcome outcome;
    std::string& out = outcome.text;
    out.reserve(text.size());
    std::string pending;
    std::size_t next = 0;
    std::size_t state = 0;
    std::size_t work = 0;
    CancelPoll cancelPoll(cancelled, kCancelInterval);
    for (;;) {
        cancelPoll.step();
        char c;
        if (!pending.empty()) {
            c = pending.back();
            pending.pop_back();
        } else if (next < text.size()) {
            c = text[next++];
        } else {
            break;
        }
        out.push_back(c);
        ++work;
        state = matcher.step(state, c);
        if (state != m)
            continue;

        out.resize(out.size() - m);
        ++outcome.replacements;
        outcome.caret = out.size() + replacement.size();
        pending.append(replacement.rbegin(), replacement.rend());
        // The prefix of the search text that ends `out` is shorter than the search text, so it lies
        // within the last m - 1 characters: rescanning those is enough, and costs no more than the
        // m characters this replacement took away.
        const std::size_t from = out.size() > m - 1 ? out.size() - (m - 1) : 0;
        state = 0;
        for (std::size_t j = from; j < out.size(); ++j)
            state = matcher.step(state, out[j]);
        work += out.size() - from;
        if (mayNotEnd && work > workLimit)
            return endless();
    }
    return outcome;
}

} // namespace prelvan

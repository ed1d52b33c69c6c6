#include "conversion/NcWord.h"

#include "conversion/internal/NumberScan.h"
#include "conversion/internal/ShortNumberText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace prelvan {

namespace {

int32_t clampToInt32(int64_t v)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A line's tail shorter than this moves as one block when a short number text is written into it:
// a copy of a fixed size is a few loads and stores, where one of the length at hand is a call that
// decides on the length first.
constexpr std::size_t kBlock = 64;
static_assert(NumberChars::kReadable <= kBlock);

// The characters after a letter that a read scans first.
constexpr std::size_t kValueWindow = 10;

// What a write removes: the ValueCode - 1 characters at ValuePos, never past the line's end.
// nullopt when that count is below 1 or the position lies outside the line: nothing is removed then,
// and the text goes in at ValuePos clamped into the line.
struct Removed {
    std::size_t at;
    std::size_t count;
};
std::optional<Removed> removedByWrite(const std::string& line, const ConversionState& state)
{
    const int64_t pos = state.ValuePos;
    const int64_t count = static_cast<int64_t>(state.ValueCode) - 1;
    const auto length = static_cast<int64_t>(line.size());
    if (count < 1 || pos < 1 || pos > length)
        return std::nullopt;
    return Removed{static_cast<std::size_t>(pos - 1),
                   static_cast<std::size_t>(std::min(count, length - pos + 1))};
}

// Puts `text` in place of what the write removes (see removedByWrite). The text is written where the
// old number stood and the line's tail moved once, only when the length changes; `text` must not
// point into the line.
void writeValue(std::string& line, std::string_view text, const ConversionState& state)
{
    const auto span = removedByWrite(line, state);
    if (!span) {
        insertAt(line, state.ValuePos, text);
        return;
    }
    const auto [at, removed] = *span;
    const std::size_t oldSize = line.size();
    // Room for a longer number is made at the end; the tail then moves into it.
    if (text.size() > removed)
        line.append(text.size() - removed, ' ');
    if (text.size() != removed) {
        char* data = line.data();
        std::memmove(data + at + text.size(), data + at + removed, oldSize - at - removed);
    }
    std::memcpy(line.data() + at, text.data(), text.size());
    if (text.size() < removed)
        line.resize(oldSize - (removed - text.size()));
}

// writeValue for a short number text, from whose start kReadable bytes can be read. When the tail is
// short, the line is first lengthened so that the tail (with the blanks after it) moves as one block
// and the text is written as one, all inside the line, which is then cut to its real length: a word
// is rewritten without a call that decides on a length, whatever the lengths.
void writeShortValue(std::string& line, std::string_view text, const ConversionState& state)
{
    const auto span = removedByWrite(line, state);
    if (!span || text.size() > NumberChars::kReadable) {
        writeValue(line, text, state);
        return;
    }
    const auto [at, removed] = *span;
    const std::size_t oldSize = line.size();
    const std::size_t tail = oldSize - at - removed;
    // The block moves need this much line.
    const std::size_t worked = at + std::max(removed, text.size()) + kBlock;
    if (tail >= kBlock || worked > line.capacity()) {
        writeValue(line, text, state);
        return;
    }
    const std::size_t newSize = oldSize - removed + text.size();
    line.resize(worked); // within the room: no new buffer
    char* const data = line.data();
    char saved[kBlock];
    std::memcpy(saved, data + at + removed, kBlock);             // the tail and the fill after it
    std::memcpy(data + at, text.data(), NumberChars::kReadable); // the room after a short text
    std::memcpy(data + at + text.size(), saved, kBlock);
    line.resize(newSize);
}

void writeValue(std::string& line, const NumberChars& number, const ConversionState& state)
{
    writeShortValue(line, number.view(), state);
}

// What ReplaceWordValue / ReplaceWordValueFixed write for a counted value when the text is a short
// one, without a cut.
bool shortReplacement(const CountedValue& value, NumberChars& text)
{
    return shortGeneralText(value, text) && text.size <= 10;
}
bool shortReplacementFixed(const CountedValue& value, NumberChars& text)
{
    return shortFixedValueText(value, text);
}

} // namespace

std::string ExtractWordValue(std::string_view line, char letter, ConversionState& state)
{
    std::string text;
    ValueRead word;
    readWordValue(line, letter, state, text, word);
    return text;
}

void readWordValue(std::string_view line, char letter, ConversionState& state, std::string& text,
                   ValueRead& word)
{
    std::size_t at = findByte(line, letter);
    if (at == std::string_view::npos && letter == ' ')
        at = line.size();
    readWordValueAt(line, at, state, text, word);
}

void readWordValueAt(std::string_view line, std::size_t at, ConversionState& state, std::string& text,
                     ValueRead& word)
{
    // 0-based start of the value: just after the letter, or the start of the line when it is absent
    const std::size_t after = at == std::string_view::npos ? 0 : at + 1;
    state.ValuePos = clampToInt32(static_cast<int64_t>(after) + 1);
    const std::size_t start = std::min(after, line.size());
    if (PlainNumber plain;
        scanPlainNumber(line.substr(start, kValueWindow), plain) && plain.stop < kValueWindow) {
        // The common word, read in one pass over the line; what the window's scan gives for it.
        const std::size_t length = plain.stop;
        state.ValueCode = static_cast<int32_t>(length + 1);
        text.resize(kValueWindow);
        char* const window = text.data();
        if (line.size() - start >= kValueWindow) {
            std::memcpy(window, line.data() + start, kValueWindow); // a fixed size: no call
            for (std::size_t k = 0; k < kValueWindow; ++k)
                window[k] = k < length ? window[k] : ' ';
        } else {
            for (std::size_t k = 0; k < kValueWindow; ++k)
                window[k] = k < length ? line[start + k] : ' ';
        }
        word.text = std::string_view(text).substr(0, length);
        word.number = plain.number;
        return;
    }
    // The ten characters after the letter are scanned in the text itself. The line is read as if
    // one blank followed it, so that a number at its very end ends there; the padding of the
    // text is that blank.
    const std::size_t taken = std::min(line.size() - start, kValueWindow);
    text.assign(kValueWindow, ' ');
    std::copy_n(line.data() + start, taken, text.data());
    const std::string_view window(text.data(), std::min(taken + 1, kValueWindow));
    const NumberScan scan = scanNumberText(window);
    if (scan.stop == kValueWindow) {
        // The window ended inside the number (it took all ten characters, or it failed just past
        // them after an exponent mark, a sign or blanks): take the number to its end, so that a
        // Replace does not leave its tail behind as stray digits.
        text.assign(line.substr(start));
        text += ' ';
        const NumberScan rest = scanNumberText(text); // the appended blank always stops it
        const std::size_t length = rest.whole(text) ? text.size() : rest.stop;
        std::optional<ShortDecimal> number = shortDecimalOf(rest);
        text.resize(length);
        state.ValueCode = clampToInt32(static_cast<int64_t>(length) + 1);
        word = ValueRead{number ? std::string_view(text) : trimTrailingBlanks(text), number};
        return;
    }
    const std::size_t length = taken == 0 ? 0 : scan.stop;
    state.ValueCode = static_cast<int32_t>(length + 1);
    std::fill(text.begin() + static_cast<std::ptrdiff_t>(length), text.end(), ' ');
    // A number ends in a digit or its point: the text without its padding is the number's.
    const std::optional<ShortDecimal> number = shortDecimalOf(scan);
    word = ValueRead{number ? std::string_view(text).substr(0, length) : trimTrailingBlanks(text), number};
}

bool plainWordAt(std::string_view line, std::size_t at, PlainDigits& number)
{
    const std::size_t start = std::min(at + 1, line.size());
    if (!scanPlainDigits(line.substr(start, kValueWindow), number))
        return false;
    if (number.stop < kValueWindow)
        return true;
    // A number that fills the window is taken to its end, which is the window's end when the next
    // word's letter (no exponent mark) stands right after it.
    const std::size_t after = start + kValueWindow;
    return after < line.size() && line[after] >= 'A' && line[after] <= 'Z' && line[after] != 'E';
}

bool readPlainWordAt(std::string_view line, std::size_t at, ConversionState& state, PlainDigits& number)
{
    if (!plainWordAt(line, at, number))
        return false;
    state.ValuePos = clampToInt32(static_cast<int64_t>(at) + 2);
    state.ValueCode = static_cast<int32_t>(number.stop + 1);
    return true;
}

void insertAt(std::string& line, int64_t position, std::string_view text)
{
    const int64_t length = static_cast<int64_t>(line.size());
    const int64_t at = std::clamp<int64_t>(position, 1, length + 1) - 1;
    line.insert(static_cast<std::size_t>(at), text);
}

std::optional<NumberCut> ReplaceWordValue(std::string& line, double value, const ConversionState& state)
{
    if (NumberChars text; shortGeneralText(value, text) && text.size <= 10) {
        writeValue(line, text, state);
        return std::nullopt;
    }
    std::string text = formatGeneral(value);
    if (text.size() <= 10) {
        writeValue(line, text, state);
        return std::nullopt;
    }
    NumberCut cut{text, cutToTen(text)};
    writeValue(line, cut.written, state);
    return cut;
}

std::optional<NumberCut> ReplaceWordValue(std::string& line, const CountedValue& value,
                                          const ConversionState& state)
{
    if (NumberChars text; shortReplacement(value, text)) {
        writeValue(line, text, state);
        return std::nullopt;
    }
    return ReplaceWordValue(line, value.value, state);
}

std::optional<NumberCut> ReplaceWordValueFixed(std::string& line, double value, const ConversionState& state)
{
    if (NumberChars text; shortFixedValueText(value, text)) {
        writeValue(line, text, state);
        return std::nullopt;
    }
    std::optional<NumberCut> cut;
    writeValue(line, fixedValueText(value, &cut), state);
    return cut;
}

std::optional<NumberCut> ReplaceWordValueFixed(std::string& line, const CountedValue& value,
                                               const ConversionState& state)
{
    if (NumberChars text; shortReplacementFixed(value, text)) {
        writeValue(line, text, state);
        return std::nullopt;
    }
    return ReplaceWordValueFixed(line, value.value, state);
}

int32_t FindWordInsertPos(char letter, std::string_view line)
{
    std::string_view order;
    switch (letter) {
    case 'X':
        order = "YIJFM";
        break;
    case 'Y':
        order = "IJFM";
        break;
    case 'I':
        order = "JFM";
        break;
    case 'J':
        order = "FM";
        break;
    default:
        break;
    }
    for (const char c : order) {
        const std::size_t at = line.find(c);
        if (at != std::string_view::npos)
            return clampToInt32(static_cast<int64_t>(at) + 1);
    }
    return clampToInt32(static_cast<int64_t>(line.size()) + 1);
}

std::string_view trimTrailingBlanks(std::string_view text)
{
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::vector<std::string> commentWords(std::string_view comment, std::size_t most)
{
    constexpr std::string_view kAddressLetters = "NGXYIJFMZAUK";
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::vector<std::string> words;
    ConversionState scratch;
    for (std::size_t at = 0; at < comment.size() && words.size() < most; ++at) {
        if (kAddressLetters.find(comment[at]) == std::string_view::npos)
            continue;
        const std::string valueText = ExtractWordValue(comment.substr(at), comment[at], scratch);
        const std::string_view number = trimTrailingBlanks(valueText);
        if (scratch.ValueCode == 1 || std::none_of(number.begin(), number.end(), isDigit))
            continue;
        words.push_back(comment[at] + std::string(number.substr(number.find_first_not_of(' '))));
    }
    return words;
}

void insertLetterBefore(std::string& line, char letter, char before, ConversionState& state)
{
    const std::size_t at = std::min(line.find(before), line.size());
    line.insert(at, 1, letter);
    state.ValuePos = clampToInt32(static_cast<int64_t>(at) + 2);
    state.ValueCode = 1;
}

bool planReplacement(const CountedValue& value, PlannedWord& word)
{
    return shortReplacement(value, word.text);
}

bool planReplacementFixed(const CountedValue& value, PlannedWord& word)
{
    return shortReplacementFixed(value, word.text);
}

void writePlannedText(std::string& line, const PlannedWord& word, const ConversionState& state)
{
    writeValue(line, word.text, state);
}

} // namespace prelvan

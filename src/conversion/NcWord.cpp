#include "conversion/NcWord.h"

#include "conversion/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace prelvan {

namespace {

int32_t clampToInt32(int64_t v)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// 0-based offset of the fail position, or npos when the whole text was taken.
std::size_t scanFailOffset(std::string_view text)
{
    const NumberScan scan = scanNumberText(text);
    return scan.whole(text) ? std::string_view::npos : scan.stop;
}

// Puts `text` in place of the ValueCode - 1 characters at ValuePos (nothing is removed when that
// count is below 1 or the position lies outside the line; never past its end), inserting it at
// ValuePos clamped into the line.
void writeValue(std::string& line, std::string_view text, const ConversionState& state)
{
    const int64_t pos = state.ValuePos;
    const int64_t count = static_cast<int64_t>(state.ValueCode) - 1;
    const int64_t length = static_cast<int64_t>(line.size());
    if (count < 1 || pos < 1 || pos > length) {
        insertAt(line, pos, text);
        return;
    }
    line.replace(static_cast<std::size_t>(pos - 1),
                 static_cast<std::size_t>(std::min(count, length - pos + 1)), text);
}

} // namespace

std::string ExtractWordValue(std::string_view line, char letter, ConversionState& state)
{
    std::size_t at = line.find(letter);
    if (at == std::string_view::npos && letter == ' ')
        at = line.size();
    return ExtractWordValueAt(line, at, state);
}

std::string ExtractWordValueAt(std::string_view line, std::size_t at, ConversionState& state)
{
    // The line is read as if one blank followed it, so that a number at its very end ends there.
    const std::size_t paddedSize = line.size() + 1;
    // 0-based start of the value: just after the letter, or the start of the line when it is absent
    const std::size_t start = at == std::string_view::npos ? 0 : at + 1;
    state.ValuePos = clampToInt32(static_cast<int64_t>(start) + 1);
    char windowChars[10];
    const std::size_t taken = std::min(line.size() - std::min(start, line.size()), sizeof windowChars);
    std::copy_n(line.data() + std::min(start, line.size()), taken, windowChars);
    std::size_t windowSize = taken;
    if (windowSize < sizeof windowChars && start <= line.size())
        windowChars[windowSize++] = ' ';
    const std::string_view window(windowChars, windowSize);
    const std::size_t fail = scanFailOffset(window);
    if (fail == std::string_view::npos || fail == sizeof windowChars) {
        // The window ended inside the number (it took all ten characters, or it failed just past
        // them after an exponent mark, a sign or blanks): take the number to its end, so that a
        // Replace does not leave its tail behind as stray digits.
        std::string copy;
        copy.reserve(paddedSize);
        copy.append(line);
        copy += ' ';
        const std::string_view rest = std::string_view(copy).substr(start);
        const std::size_t end = scanFailOffset(rest); // the appended space always stops it
        const std::size_t length = end == std::string_view::npos ? rest.size() : end;
        state.ValueCode = clampToInt32(static_cast<int64_t>(length) + 1);
        return std::string(rest.substr(0, length));
    }
    state.ValueCode = window == " " ? 1 : static_cast<int32_t>(fail + 1);
    std::string text(10, ' ');
    std::copy_n(windowChars, state.ValueCode - 1, text.data());
    return text;
}

void insertAt(std::string& line, int64_t position, std::string_view text)
{
    const int64_t length = static_cast<int64_t>(line.size());
    const int64_t at = std::clamp<int64_t>(position, 1, length + 1) - 1;
    line.insert(static_cast<std::size_t>(at), text);
}

std::optional<NumberCut> ReplaceWordValue(std::string& line, double value, const ConversionState& state)
{
    std::string text = formatGeneral(value);
    if (text.size() <= 10) {
        writeValue(line, text, state);
        return std::nullopt;
    }
    NumberCut cut{text, cutToTen(text)};
    writeValue(line, cut.written, state);
    return cut;
}

std::optional<NumberCut> ReplaceWordValueFixed(std::string& line, double value, const ConversionState& state)
{
    std::optional<NumberCut> cut;
    writeValue(line, fixedValueText(value, &cut), state);
    return cut;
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

} // namespace prelvan

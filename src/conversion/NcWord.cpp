#include "conversion/NcWord.h"

#include "conversion/ConversionError.h"
#include "conversion/ExactDecimal.h"
#include "conversion/NumberFormat.h"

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
std::size_t scanFailOffset(std::string_view t)
{
    const std::size_t n = t.size();
    std::size_t i = 0;
    while (i < n && t[i] == ' ')
        ++i;
    if (i < n && (t[i] == '+' || t[i] == '-'))
        ++i;
    if (i == n)
        return n;
    auto isDigit = [&](std::size_t k) { return k < n && t[k] >= '0' && t[k] <= '9'; };
    while (isDigit(i))
        ++i;
    if (i < n && t[i] == '.') {
        ++i;
        while (isDigit(i))
            ++i;
    }
    if (i < n && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-'))
            ++i;
        if (!isDigit(i))
            return i; // a digit is still required: fails here or just past the end
        while (isDigit(i))
            ++i;
    }
    return i == n ? std::string_view::npos : i;
}

// "1234567.891" from "1234567.891", "12.3" from "12.300", "12." from "12.000".
std::string fixedWithoutTrailingZeros(std::string text)
{
    while (text.size() > 1 && text.back() == '0' && text.find('.') != std::string::npos)
        text.pop_back();
    return text;
}

void deleteValue(std::string& line, const ConversionState& state)
{
    const int64_t pos = state.ValuePos;
    const int64_t count = static_cast<int64_t>(state.ValueCode) - 1;
    const int64_t length = static_cast<int64_t>(line.size());
    if (count < 1 || pos < 1 || pos > length)
        return;
    line.erase(static_cast<std::size_t>(pos - 1),
               static_cast<std::size_t>(std::min(count, length - pos + 1)));
}

} // namespace

int32_t scanNumber(std::string_view text)
{
    const std::size_t fail = scanFailOffset(text);
    if (fail == std::string_view::npos)
        return 0;
    return clampToInt32(static_cast<int64_t>(fail) + 1);
}

std::string ExtractWordValue(std::string_view line, char letter, ConversionState& state)
{
    // The line is read as if one blank followed it, so that a number at its very end ends there.
    const std::size_t paddedSize = line.size() + 1;
    std::size_t at = line.find(letter);
    if (at == std::string_view::npos && letter == ' ')
        at = line.size();
    // 0-based start of the value: just after the letter, or the start of the line when it is absent
    const std::size_t start = at == std::string_view::npos ? 0 : at + 1;
    state.ValuePos = clampToInt32(static_cast<int64_t>(start) + 1);
    char windowChars[10];
    std::size_t windowSize = 0;
    for (std::size_t k = std::min(start, paddedSize); k < paddedSize && windowSize < sizeof windowChars; ++k)
        windowChars[windowSize++] = k < line.size() ? line[k] : ' ';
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
    state.ValueCode = static_cast<int32_t>(fail + 1);
    if (window == " ")
        state.ValueCode = 1;
    std::string text(10, ' ');
    text.replace(0, static_cast<std::size_t>(state.ValueCode - 1), window.substr(0, state.ValueCode - 1));
    return text;
}

std::string EnsureDecimalPoint(std::string text)
{
    if (text.find('.') == std::string::npos)
        text += '.';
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
    deleteValue(line, state);
    std::string text = formatGeneral(value);
    if (text.size() <= 10) {
        insertAt(line, state.ValuePos, text);
        return std::nullopt;
    }
    NumberCut cut{text, cutToTen(text)};
    insertAt(line, state.ValuePos, cut.written);
    return cut;
}

std::optional<NumberCut> ReplaceWordValueFixed(std::string& line, double value, const ConversionState& state)
{
    deleteValue(line, state);
    std::optional<NumberCut> cut;
    insertAt(line, state.ValuePos, fixedValueText(value, &cut));
    return cut;
}

std::string fixedValueText(double value, std::optional<NumberCut>* cut)
{
    std::string text;
    if (value == 0.0) {
        text = "0";
    } else if (!std::isfinite(value)) {
        text = cutToTen(formatGeneral(value));
    } else {
        // The cut fixed text is read back, so a value too long for ten characters is written as
        // what is left of it after the cut, in the general format.
        //
        // Most values have at most three decimals and twelve digits. Their fixed text is exact,
        // and when it fits in ten characters it reads back as the value itself, whose general
        // text is the same decimal with its fraction's trailing zeros dropped: that text is
        // written straight away.
        const auto few = ExactDecimal::fewDecimalsOf(value, 12);
        if (few && few->exponent >= -3 &&
            (few->negative ? 1 : 0) + std::max<int64_t>(few->topExponent() + 1, 1) + 4 <= 10) {
            text = cutToTen(EnsureDecimalPoint(
                cutToTen(few->toFixedText(static_cast<int>(-std::min<int64_t>(few->exponent, 0))))));
        } else {
            const std::string fixed = formatFixed3(value);
            const auto reread = ExactDecimal::parse(cutToTen(fixed));
            const auto rounded = reread ? reread->toDouble() : std::nullopt;
            text = rounded ? cutToTen(EnsureDecimalPoint(cutToTen(formatGeneral(*rounded)))) : "0";
            // The text read back has at most ten characters, so it comes out whole: digits are
            // lost only where the first cut changed the value.
            if (fixed.size() > 10) {
                const auto whole = ExactDecimal::parse(fixed);
                if (reread && whole &&
                    (reread->negative != whole->negative || reread->digits != whole->digits ||
                     reread->exponent != whole->exponent) &&
                    cut)
                    *cut = NumberCut{fixedWithoutTrailingZeros(fixed), text};
            }
        }
    }
    return text;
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

double readValueText(std::string_view text)
{
    const auto parsed = ExactDecimal::parse(text);
    const auto value = parsed ? parsed->toDouble() : std::nullopt;
    if (!value)
        throw ConversionError(std::string(text));
    return *value;
}

std::string_view trimTrailingBlanks(std::string_view text)
{
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string pointedWholeText(double value)
{
    std::string text = formatGeneral(value);
    if (value != 0.0)
        text = EnsureDecimalPoint(std::move(text));
    return text;
}

std::string pointedGeneralText(double value)
{
    std::string text = cutToTen(formatGeneral(value));
    if (value != 0.0)
        text = cutToTen(EnsureDecimalPoint(std::move(text)));
    return text;
}

bool cutTakesDigits(std::string_view text)
{
    const std::string_view tail = text.size() > 10 ? text.substr(10) : std::string_view();
    return std::any_of(tail.begin(), tail.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void insertLetterBefore(std::string& line, char letter, char before, ConversionState& state)
{
    const std::size_t at = std::min(line.find(before), line.size());
    line.insert(at, 1, letter);
    state.ValuePos = clampToInt32(static_cast<int64_t>(at) + 2);
    state.ValueCode = 1;
}

} // namespace prelvan

#include "splitting/ProgramSplitter.h"

#include "common/ProgramLines.h"

#include <string>

namespace prelvan {

PartSizeReading readPartSize(std::string_view text)
{
    std::size_t pos = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        pos = 1;
    }
    if (pos == text.size())
        return {PartSizeReading::NotAWholeNumber, 0};

    // Digits are accumulated only up to just past the limit, so any length of input is safe.
    int64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c < '0' || c > '9')
            return {PartSizeReading::NotAWholeNumber, 0};
        if (magnitude <= kMaxPartSizeKb)
            magnitude = magnitude * 10 + (c - '0');
    }
    if (magnitude == 0)
        return {PartSizeReading::Ok, 0};
    if (negative || magnitude > kMaxPartSizeKb)
        return {PartSizeReading::OutOfRange, 0};
    return {PartSizeReading::Ok, static_cast<int32_t>(magnitude)};
}

SplitResult splitProgram(std::string_view text, int32_t sizeKb, PartSink& sink)
{
    // A negative threshold would never let a line in: the split would not end.
    if (sizeKb < 0 || sizeKb > kMaxPartSizeKb)
        return {SplitResult::SizeOutOfRange, 0};
    const int32_t threshold = sizeKb * kCharsPerPartKb;

    if (text.empty())
        return {SplitResult::EmptyText, 0};

    // The lines are walked where they stand in the text: nothing but the part being built is copied.
    SplitResult result;
    std::string part;      // reused from part to part, so it allocates only while it grows
    int64_t partChars = 0; // one line may be longer than any 32-bit total
    int64_t number = 1;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t brk = findLineBreak(text, pos);
        const std::string_view line = text.substr(pos, brk - pos);
        pos = afterLineBreak(text, brk);
        if (partChars > threshold) {
            if (!sink.writePart(number, part))
                return {SplitResult::WriteFailed, result.partsWritten};
            ++result.partsWritten;
            ++number;
            part.clear();
            partChars = 0;
        }
        part += line;
        part += "\r\n";
        partChars += static_cast<int64_t>(line.size());
    }
    if (!sink.writePart(number, part))
        return {SplitResult::WriteFailed, result.partsWritten};
    ++result.partsWritten;
    return result;
}

} // namespace prelvan

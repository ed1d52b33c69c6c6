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

SplitResult splitProgram(std::string_view text, int32_t sizeKb, PartSink& sink, const CancelCheck& cancelled)
{
    // A negative threshold would never let a line in: the split would not end.
    if (sizeKb < 0 || sizeKb > kMaxPartSizeKb)
        return {SplitResult::SizeOutOfRange, 0};
    const int32_t threshold = sizeKb * kCharsPerPartKb;

    if (text.empty())
        return {SplitResult::EmptyText, 0};

    // The lines are walked where they stand in the text. While every line of a part ends in CR LF
    // the part is a stretch of the text and is handed over as it stands; only a part with other
    // line breaks (or none at the very end) is built as a copy.
    SplitResult result;
    std::string part;    // the copy, reused from part to part
    bool inPlace = true; // the part is text[partStart, partEnd) as it stands
    std::size_t partStart = 0;
    std::size_t partEnd = 0;
    int64_t partChars = 0; // one line may be longer than any 32-bit total
    int64_t number = 1;
    auto bytesOfPart = [&] {
        return inPlace ? text.substr(partStart, partEnd - partStart) : std::string_view(part);
    };
    std::size_t pos = 0;
    CancelPoll cancelPoll(cancelled, 4096);
    while (pos < text.size()) {
        cancelPoll.step();
        const std::size_t brk = findLineBreak(text, pos);
        const std::size_t next = afterLineBreak(text, brk);
        if (partChars > threshold) {
            if (!sink.writePart(number, bytesOfPart()))
                return {SplitResult::WriteFailed, result.partsWritten};
            ++result.partsWritten;
            ++number;
            part.clear();
            inPlace = true;
            partStart = partEnd = pos;
            partChars = 0;
        }
        if (inPlace && next == brk + 2) { // CR LF: the only two-character break
            partEnd = next;
        } else {
            if (inPlace)
                part.assign(text.substr(partStart, partEnd - partStart));
            inPlace = false;
            part += text.substr(pos, brk - pos);
            part += "\r\n";
        }
        partChars += static_cast<int64_t>(brk - pos);
        pos = next;
    }
    if (!sink.writePart(number, bytesOfPart()))
        return {SplitResult::WriteFailed, result.partsWritten};
    ++result.partsWritten;
    return result;
}

} // namespace prelvan

#pragma once

#include "common/Cancel.h"

#include <cstdint>
#include <string_view>

namespace prelvan {

// Cutting a program text into numbered parts of roughly a given number of kilobytes.
// Bytes in, bytes out: code page 1251, one character per byte.

// One kilobyte of part size counts as this many characters.
inline constexpr int32_t kCharsPerPartKb = 955;
// The largest part size whose threshold (size × 955) still fits a 32-bit signed integer.
inline constexpr int32_t kMaxPartSizeKb = 2248673;

// Reading the part size as typed: an optional sign followed by decimal digits, nothing else
// (no blanks, no fraction). "+7" and "007" are 7; "-0" is 0.
struct PartSizeReading {
    enum Status {
        Ok,
        NotAWholeNumber, // "", "abc", "1.5", " 7"
        OutOfRange,      // a whole number below 0 or above kMaxPartSizeKb, however long
    };
    Status status = NotAWholeNumber;
    int32_t sizeKb = 0; // meaningful when Ok
};
PartSizeReading readPartSize(std::string_view text);

// Where finished parts go. A part arrives whole: its lines, each followed by CR LF.
class PartSink {
public:
    virtual ~PartSink() = default;
    // Stores part `number` (1, 2, 3 ...). false stops the split at this part; the sink keeps
    // its own account of why.
    virtual bool writePart(int64_t number, std::string_view bytes) = 0;
};

struct SplitResult {
    enum Status {
        Done,
        EmptyText,      // no lines at all: nothing was handed to the sink
        SizeOutOfRange, // nothing was handed to the sink
        WriteFailed,    // the sink refused part partsWritten + 1; the parts before it stand
    };
    Status status = Done;
    int64_t partsWritten = 0;
};

// Splits text into lines (CR LF, lone CR, lone LF; a final break adds no line) and gathers them
// into parts. Before a line is placed, the characters already in the part (line breaks not
// counted) are compared with the threshold sizeKb × 955: only a total above it closes the part,
// so a part overshoots by less than its last line, a line longer than the threshold makes a part
// of its own, and with size 0 empty lines join the part that follows them. The last part is
// handed over when the lines run out; no empty part is ever handed over.
// Example: size 1, lines of 955, 10 and 10 characters give parts [955, 10] and [10].
// `cancelled` is asked every few thousand lines; once it says yes, Cancelled is thrown and the
// parts already handed over are the sink's to drop.
SplitResult splitProgram(std::string_view text, int32_t sizeKb, PartSink& sink,
                         const CancelCheck& cancelled = {});

} // namespace prelvan

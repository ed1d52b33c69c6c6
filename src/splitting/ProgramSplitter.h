#pragma once

#include "common/Cancel.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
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

// The search for where a part ends, taken up again as more of the text arrives.
struct PartSearch {
    explicit PartSearch(int32_t sizeKb);
    int64_t remaining;                                // characters (bytes other than CR and LF) still to pass
    std::size_t scanned = 0;                          // how far the part's bytes have been looked at
    std::size_t characterAt = std::string_view::npos; // the character that closes the part
    bool crBefore = false;                            // the last byte looked at is a CR
    bool crLfOnly = true;                             // every break so far is CR LF
};
// Where the part at the start of rest ends (just past the break of its last line), given the
// whole rest of the text (atEnd) or only its beginning; 0 when the text so far cannot tell. inPlace
// says that every line of the part ends in CR LF, so that its bytes are the part as they stand.
std::size_t partEnd(std::string_view rest, PartSearch& search, bool atEnd, bool& inPlace);

// splitProgram for a text that arrives in pieces (a file read in steps): the same parts, handed
// over as soon as each is complete, while only the part being cut and what was read after it are
// held.
class PieceSplitter {
public:
    PieceSplitter(int32_t sizeKb, PartSink& sink);
    // Where the next bytes of the text go: room for n of them, valid until the next call.
    char* room(std::size_t n);
    // Takes the first `got` bytes of the room and hands over the parts they complete. False once
    // the sink has refused a part: the split ends there.
    bool took(std::size_t got);
    // The text has ended: hands over its last part and says how the split went.
    SplitResult finish();

private:
    bool cut(bool atEnd);

    int32_t sizeKb_;
    PartSink& sink_;
    PartSearch search_; // within the held bytes from start_ on
    std::unique_ptr<char[]> held_;
    std::size_t capacity_ = 0;
    std::size_t start_ = 0; // where the part being cut starts in held_
    std::size_t size_ = 0;  // bytes of the text in held_
    bool any_ = false;      // a byte of the text has come
    std::string copy_;      // a part with other breaks, made CR LF
    SplitResult result_;
};

} // namespace prelvan

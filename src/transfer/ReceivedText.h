#pragma once

#include "transfer/ReceiveJob.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace prelvan::transfer {

// The bytes a controller sends, made a program file as they come: NULs, DC1-DC4 and the other
// control characters (DEL too) removed, tabs kept; every line end (CR LF, a lone LF, CR CR LF,
// a lone CR) made CR LF; code page 1251 kept. It also tells when the chosen end mark has come;
// nothing after it is taken.
class ReceivedText {
public:
    explicit ReceivedText(const ReceiveOptions& options);

    // Takes bytes as they came; returns how many of them it used (fewer once the end has come).
    std::size_t take(std::string_view bytes);
    bool ended() const { return ended_; }
    std::int64_t lines() const { return lines_; }

    // The program so far, its last line ended too.
    std::string finish();

private:
    void put(char c);
    void endLine();

    ReceiveOptions options_;
    std::string text_;
    std::string line_; // the current line, cleaned
    std::int64_t lines_ = 0;
    unsigned pendingCr_ = 0;
    bool started_ = false;        // the first "%" came (or none is waited for)
    bool sawProgramText_ = false; // something beyond "%" and blanks
    bool sawProgramEnd_ = false;  // a line with M30 or M02
    bool ended_ = false;
};

} // namespace prelvan::transfer

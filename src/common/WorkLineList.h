#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace prelvan {

// The working list of a processing run, over the program text it was made from. Seen through
// logical indices it holds the lines already handled, the line being handled, the lines not yet
// handled, and any lines appended behind them.
//
// A run only ever looks forward, so the list streams: unhandled lines are read from the text
// where they stand, and a handled line goes straight into the result text. No line is copied into
// a list of its own, and removing the line being handled costs nothing: a run over millions of
// lines stays linear and needs little more memory than its input and output.
class WorkLineList {
public:
    // The text is cut into lines at CR LF, lone CR and lone LF; a final break starts no line.
    // The text must outlive the list.
    explicit WorkLineList(std::string_view text);
    // A list over lines of its own, joined with CR LF (a line holding a break becomes two).
    explicit WorkLineList(const std::vector<std::string>& lines);
    WorkLineList(const WorkLineList&) = delete;
    WorkLineList& operator=(const WorkLineList&) = delete;

    // Logical count of lines: handled and kept, current, unhandled and appended.
    int32_t size() const;
    // The line at a logical index from the current line on (index < size()). The lines before
    // the current one are already part of the result and cannot be read back.
    std::string at(int32_t index) const;
    void append(std::string line);

    // The run's cursor: the line being handled as it was read, at the logical index equal to the
    // number of lines kept so far.
    std::string_view current() const { return current_; }
    bool atEnd() const { return readCount_ >= total_; }
    // The handled form of the current line; it joins the result when the cursor advances.
    void storeCurrent(std::string_view line);
    void removeCurrent() { currentRemoved_ = true; }
    void advance();

    // Ends the run: the result lines, each followed by CR LF, and their count (the empty first
    // line included). With
    // emptyFirstLine an empty line is put in front unless the result is empty or starts with one.
    struct Result {
        std::string text;
        int32_t lineCount = 0;
    };
    Result take(bool emptyFirstLine = false);

private:
    // The line starting at offset pos of the text; end is set past its line break.
    std::string_view lineAt(std::size_t pos, std::size_t& end) const;

    void start();

    std::string ownText_; // the joined lines of a list made from lines
    std::string_view text_;
    int32_t total_ = 0;     // lines of the text
    int32_t readCount_ = 0; // lines of the text before the current one
    int32_t kept_ = 0;      // handled lines that stay
    std::string_view current_;
    std::size_t nextStart_ = 0; // offset of the line after the current one
    std::size_t storedAt_ = 0;  // where the current line's handled form starts in result_
    bool currentRemoved_ = false;
    bool firstKeptEmpty_ = false;
    std::string result_;
    std::vector<std::string> appended_;
};

} // namespace prelvan

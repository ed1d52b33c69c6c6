#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace prelvan {

// Called on a result buffer of a run before it is first written, e.g. to ask the system for huge
// pages (files/LargeBuffer.h). Only a hint: the buffer's contents and size stay as they are.
using BufferHint = void (*)(void* data, std::size_t size);

// Takes a run's result in pieces while the run goes on, so that a long result is never held
// whole (the command line writes it to its file as it comes).
class ResultSink {
public:
    virtual ~ResultSink() = default;
    // Takes the text of piece (lines, each followed by CR LF, in order) and leaves in it an empty
    // string, best one with room to reuse.
    virtual void take(std::string& piece) = 0;
    // The list is done with text[begin, end) for now (counted, or handled): a sink whose text is
    // a mapped file may let those pages go, which come back if read again. Only a hint.
    virtual void letGo(std::size_t /*begin*/, std::size_t /*end*/) {}
};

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
    // The text must outlive the list. hint, if given, is applied to the result buffer.
    explicit WorkLineList(std::string_view text, BufferHint hint = nullptr);
    // A list that streams: it sends the result to sink in pieces as the lines are handled, instead
    // of keeping it; take() then gives the count of lines and no text. emptyFirstLine is take()'s,
    // fixed from the start since the first piece may leave before the end. The sink is told, as
    // the list goes, which stretches of the text it is done with (ResultSink::letGo).
    WorkLineList(std::string_view text, ResultSink& sink, bool emptyFirstLine);
    WorkLineList(const WorkLineList&) = delete;
    WorkLineList& operator=(const WorkLineList&) = delete;

    // Logical count of lines: handled and kept, current, unhandled and appended.
    int64_t size() const;
    // The line at a logical index from the current line on (index < size()). The lines before
    // the current one are already part of the result and cannot be read back.
    std::string at(int64_t index) const;
    void append(std::string line);

    // Reads the lines after the current one in order, the appended ones last, each once: a look
    // ahead costs the lines it reads (at() reads every line before the one asked for). Valid while
    // the list does not move on.
    class LinesAhead {
    public:
        explicit LinesAhead(const WorkLineList& list);
        // The next line; false past the last.
        bool next(std::string_view& line);
        // The place among the lines of the text (appended ones after them) of the line last read;
        // no removal moves it.
        int64_t textLine() const { return textLine_ - 1; }

    private:
        const WorkLineList& list_;
        int64_t textLine_;
        std::size_t pos_;
    };
    // The place of the current line among the lines of the text, as LinesAhead::textLine counts.
    int64_t currentTextLine() const { return readCount_; }

    // The run's cursor: the line being handled as it was read, at the logical index equal to the
    // number of lines kept so far.
    std::string_view current() const { return current_; }
    bool atEnd() const { return readCount_ >= total_; }
    // The handled form of the current line; it joins the result when the cursor advances.
    void storeCurrent(std::string_view line);
    void removeCurrent() { currentRemoved_ = true; }
    // Moves to the next line. lineBreak, if given, is where that line ends (its break or the end
    // of the text), found by whoever cut the text already; it spares the search.
    void advance(std::size_t lineBreak = std::string_view::npos);

    // Ends the run: the result lines, each followed by CR LF, and their count (the empty first
    // line included). With emptyFirstLine an empty line is put in front unless the result is empty
    // or starts with one. When streaming, the text goes to the sink and the emptyFirstLine
    // it was made with counts.
    struct Result {
        std::string text;
        int64_t lineCount = 0;
    };
    Result take(bool emptyFirstLine = false);

private:
    // The line starting at offset pos of the text; end is set past its line break.
    std::string_view lineAt(std::size_t pos, std::size_t& end) const;

    void start(BufferHint hint);
    int64_t countLines() const;
    // Whether the empty line in front stays, once the first kept line is known.
    bool keepsEmptyFirstLine(bool emptyFirstLine, int64_t lineCount) const;
    void sendPiece();

    std::string_view text_;
    // Line counts are 64-bit: a text that fits in memory may hold more than 2^31 lines.
    int64_t total_ = 0;     // lines of the text
    int64_t readCount_ = 0; // lines of the text before the current one
    int64_t kept_ = 0;      // handled lines that stay
    std::string_view current_;
    std::size_t nextStart_ = 0; // offset of the line after the current one
    std::size_t letGoTo_ = 0;   // the sink was told the text before it is done with
    std::size_t storedAt_ = 0;  // where the current line's handled form starts in result_
    bool currentRemoved_ = false;
    bool firstKeptEmpty_ = false;
    std::string result_;
    std::vector<std::string> appended_;
    ResultSink* sink_ = nullptr;
    bool streamEmptyFirstLine_ = false;
    bool sentAny_ = false;            // a piece has gone to the sink: the front is settled
    bool sentEmptyFirstLine_ = false; // that piece started with the empty line
};

} // namespace prelvan

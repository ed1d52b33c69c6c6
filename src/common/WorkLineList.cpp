#include "common/WorkLineList.h"

#include "common/ProgramLines.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>

namespace prelvan {

namespace {

constexpr std::string_view kLineBreak = "\r\n";

// A streamed result leaves in pieces of about this size: large enough for few writes, small
// enough that the buffers are reused while they are still in the cache.
constexpr std::size_t kPieceBytes = std::size_t(1) << 20;

} // namespace

WorkLineList::WorkLineList(std::string_view text, BufferHint hint) : text_(text)
{
    start(hint);
}

WorkLineList::WorkLineList(std::string_view text, ResultSink& sink, bool emptyFirstLine)
    : text_(text), sink_(&sink), streamEmptyFirstLine_(emptyFirstLine)
{
    start(nullptr);
}

void WorkLineList::start(BufferHint hint)
{
    total_ = countLines();
    // A streamed result needs room for a piece at a time, not for the whole.
    result_.reserve(sink_ ? kPieceBytes + kPieceBytes / 8 : text_.size() + text_.size() / 8 + 2);
    if (hint)
        hint(result_.data(), result_.capacity());
    // Room for the empty first line that take() may put in front, so that it never has to move
    // the whole result to make room; take() drops it again when it is not wanted.
    result_ = kLineBreak;
    storedAt_ = result_.size();
    if (total_ > 0)
        current_ = lineAt(0, nextStart_);
}

int64_t WorkLineList::countLines() const
{
    if (!sink_)
        return countProgramLines(text_);
    // In blocks, each let go once counted: a mapped text is then never in memory whole.
    constexpr std::size_t kBlock = std::size_t(4) << 20;
    int64_t breaks = 0;
    for (std::size_t begin = 0; begin < text_.size(); begin += kBlock) {
        const std::size_t end = std::min(text_.size(), begin + kBlock);
        breaks += countLineBreaks(text_, begin, end);
        sink_->letGo(begin, end);
    }
    return breaks + (endsInsideALine(text_) ? 1 : 0);
}

std::string_view WorkLineList::lineAt(std::size_t pos, std::size_t& end) const
{
    const std::size_t brk = findLineBreak(text_, pos);
    end = afterLineBreak(text_, brk);
    return text_.substr(pos, brk - pos);
}

int64_t WorkLineList::size() const
{
    const int64_t unhandled = total_ - readCount_; // the current line included
    return kept_ + unhandled - (currentRemoved_ ? 1 : 0) + static_cast<int64_t>(appended_.size());
}

std::string WorkLineList::at(int64_t index) const
{
    assert(index >= kept_ && index < size());
    int64_t ahead = index - kept_; // 0: the current line
    if (currentRemoved_)
        ++ahead;
    const int64_t textLine = readCount_ + ahead;
    if (textLine >= total_)
        return appended_[static_cast<std::size_t>(textLine - total_)];
    if (ahead == 0)
        return std::string(current_);
    std::size_t pos = nextStart_;
    std::size_t end = pos;
    std::string_view line = lineAt(pos, end);
    for (int64_t k = 1; k < ahead; ++k) {
        pos = end;
        line = lineAt(pos, end);
    }
    return std::string(line);
}

WorkLineList::LinesAhead::LinesAhead(const WorkLineList& list)
    : list_(list), textLine_(list.readCount_ + 1), pos_(list.nextStart_)
{
}

bool WorkLineList::LinesAhead::next(std::string_view& line)
{
    if (textLine_ >= list_.total_) {
        const auto appended = static_cast<std::size_t>(textLine_ - list_.total_);
        if (appended >= list_.appended_.size())
            return false;
        line = list_.appended_[appended];
    } else {
        line = list_.lineAt(pos_, pos_);
    }
    ++textLine_;
    return true;
}

void WorkLineList::append(std::string line)
{
    appended_.push_back(std::move(line));
}

bool WorkLineList::keepsEmptyFirstLine(bool emptyFirstLine, int64_t lineCount) const
{
    return emptyFirstLine && lineCount > 0 && !firstKeptEmpty_;
}

void WorkLineList::sendPiece()
{
    // Only after a kept line, so the first one is known and with it the front.
    if (!sentAny_) {
        sentEmptyFirstLine_ = keepsEmptyFirstLine(streamEmptyFirstLine_, kept_);
        if (!sentEmptyFirstLine_)
            result_.erase(0, kLineBreak.size());
        sentAny_ = true;
    }
    sink_->take(result_);
    sink_->letGo(letGoTo_, nextStart_); // the lines handled since the last piece
    letGoTo_ = nextStart_;
    result_.clear();
    result_.reserve(kPieceBytes + kPieceBytes / 8);
    storedAt_ = 0;
}

void WorkLineList::storeCurrent(std::string_view line)
{
    // Straight into the result: a removal takes it back out, and nothing after the current line
    // has been written yet.
    result_.resize(storedAt_);
    result_ += line;
}

void WorkLineList::advance(std::size_t lineBreak)
{
    if (currentRemoved_) {
        result_.resize(storedAt_);
    } else {
        if (kept_ == 0)
            firstKeptEmpty_ = result_.size() == storedAt_;
        result_ += kLineBreak;
        ++kept_;
        if (sink_ && result_.size() >= kPieceBytes)
            sendPiece();
    }
    storedAt_ = result_.size();
    currentRemoved_ = false;
    ++readCount_;
    if (readCount_ < total_) {
        const std::size_t pos = nextStart_;
        if (lineBreak == std::string_view::npos) {
            current_ = lineAt(pos, nextStart_);
        } else {
            assert(lineBreak == findLineBreak(text_, pos));
            current_ = text_.substr(pos, lineBreak - pos);
            nextStart_ = afterLineBreak(text_, lineBreak);
        }
    } else {
        current_ = {};
    }
}

WorkLineList::Result WorkLineList::take(bool emptyFirstLine)
{
    Result result;
    result.lineCount = kept_ + static_cast<int64_t>(appended_.size());
    if (kept_ == 0 && !appended_.empty())
        firstKeptEmpty_ = appended_.front().empty();
    result_.resize(storedAt_); // a line stored but never advanced past does not count
    for (const std::string& line : appended_) {
        result_ += line;
        result_ += "\r\n";
    }
    if (sentAny_) {
        if (sentEmptyFirstLine_)
            ++result.lineCount;
    } else if (keepsEmptyFirstLine(sink_ ? streamEmptyFirstLine_ : emptyFirstLine, result.lineCount)) {
        ++result.lineCount;
    } else {
        result_.erase(0, kLineBreak.size());
    }
    if (sink_) {
        if (!result_.empty())
            sink_->take(result_);
    } else {
        result.text = std::move(result_);
    }
    result_.clear();
    appended_.clear();
    return result;
}

} // namespace prelvan

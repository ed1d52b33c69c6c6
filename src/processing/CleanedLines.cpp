#include "processing/CleanedLines.h"

#include "common/ProgramLines.h"
#include "processing/CleanupPasses.h"

#include <system_error>

namespace prelvan {

namespace {

// A batch is handed over when it holds this much text or this many lines: large enough that the
// hand-over costs nothing per line, small enough to stay in the cache between the two threads.
constexpr std::size_t kBatchBytes = 64 * 1024;
constexpr std::size_t kBatchLines = 2048;

} // namespace

CleanedLines::CleanedLines(std::string_view text, Passes passes, bool ahead)
    : CleanedLines(text, passes, ahead, ForConversion())
{
}

CleanedLines::CleanedLines(std::string_view text, Passes passes, bool ahead, ForConversion conversion)
    : text_(text), passes_(passes), findLetters_(conversion.letters || conversion.planner),
      planner_(conversion.planner)
{
    for (Batch& batch : batches_) {
        batch.text.reserve(kBatchBytes + 256);
        batch.ends.reserve(kBatchLines);
        batch.breaks.reserve(kBatchLines);
        batch.counters.reserve(kBatchLines);
        batch.letters.reserve(kBatchLines);
        batch.plans.reserve(kBatchLines);
        free_.push_back(&batch);
    }
    threaded_ = ahead && std::thread::hardware_concurrency() > 1;
    if (threaded_) {
        try {
            maker_ = std::thread([this] { work(); });
        } catch (const std::system_error&) {
            threaded_ = false; // no thread to be had: each batch is made when it is reached
        }
    }
    if (!threaded_)
        planner_ = nullptr;
}

CleanedLines::~CleanedLines()
{
    if (!threaded_)
        return;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    maker_.join();
}

void CleanedLines::fill(Batch& batch)
{
    batch.text.clear();
    batch.ends.clear();
    batch.breaks.clear();
    batch.counters.clear();
    batch.letters.clear();
    batch.plans.clear();
    while (readAt_ < text_.size() && batch.text.size() < kBatchBytes && batch.ends.size() < kBatchLines) {
        const std::size_t brk = findLineBreak(text_, readAt_);
        // The line is cleaned where it is stored, at the end of the batch's text.
        const std::size_t begin = batch.text.size();
        batch.text += text_.substr(readAt_, brk - readAt_);
        readAt_ = brk >= text_.size() ? text_.size() : afterLineBreak(text_, brk);
        if (passes_.removeSpaces)
            RemoveSpaces(batch.text, begin);
        if (passes_.renumber)
            RenumberBlock(batch.text, makerCounter_, begin);
        const std::string_view line = std::string_view(batch.text).substr(begin);
        batch.ends.push_back(batch.text.size());
        batch.breaks.push_back(brk);
        batch.counters.push_back(makerCounter_);
        if (!findLetters_)
            continue;
        // Found here, on the maker's side, while the line is at hand: the run's side has more to do.
        const BlockLetters& letters = batch.letters.emplace_back(line);
        if (planner_) {
            batch.plans.startBlock();
            if (!letters.has('('))
                planner_(line, letters, batch.plans);
        }
    }
    batch.last = readAt_ >= text_.size();
}

void CleanedLines::work()
{
    try {
        for (;;) {
            Batch* batch = nullptr;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return stopping_ || !free_.empty(); });
                if (stopping_)
                    return;
                batch = free_.front();
                free_.pop_front();
            }
            fill(*batch);
            const bool last = batch->last;
            {
                const std::lock_guard lock(mutex_);
                full_.push_back(batch);
                finished_ = last;
            }
            changed_.notify_all();
            if (last)
                return;
        }
    } catch (...) {
        {
            const std::lock_guard lock(mutex_);
            failure_ = std::current_exception();
            finished_ = true;
        }
        changed_.notify_all();
    }
}

CleanedLines::Batch* CleanedLines::takeFull()
{
    if (!threaded_) {
        Batch* batch = free_.front();
        fill(*batch);
        free_.pop_front();
        return batch;
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !full_.empty() || finished_; });
    if (full_.empty())
        std::rethrow_exception(failure_);
    Batch* batch = full_.front();
    full_.pop_front();
    return batch;
}

void CleanedLines::giveBack(Batch* batch)
{
    if (!threaded_) {
        free_.push_back(batch);
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        free_.push_back(batch);
    }
    changed_.notify_all();
}

std::string_view CleanedLines::next()
{
    if (current_ && lineInBatch_ == current_->ends.size()) {
        if (current_->last)
            return {};
        giveBack(current_);
        current_ = nullptr;
    }
    if (!current_) {
        current_ = takeFull();
        lineInBatch_ = 0;
        if (current_->ends.empty())
            return {};
    }
    const std::size_t begin = lineInBatch_ == 0 ? 0 : current_->ends[lineInBatch_ - 1];
    const std::size_t end = current_->ends[lineInBatch_];
    counter_ = current_->counters[lineInBatch_];
    ++lineInBatch_;
    return std::string_view(current_->text).substr(begin, end - begin);
}

} // namespace prelvan

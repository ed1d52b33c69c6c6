#include "processing/CleanedLines.h"

#include "common/ProgramLines.h"
#include "conversion/WordPlanning.h"
#include "processing/CleanupPasses.h"

#include <algorithm>
#include <system_error>

namespace prelvan {

namespace {

// A batch is handed over when it holds this much text or kBatchLines lines: large enough that the
// hand-over costs nothing per line, small enough to stay in the cache between the two threads.
constexpr std::size_t kBatchBytes = 64 * 1024;
// How far ahead of the line handed out its text is fetched.
constexpr std::size_t kPrefetchAhead = 256;
// The text of a batch is a buffer that the lines are cleaned into: each line is given this much room
// beyond its length in the source, which is as long as it can grow.
constexpr std::size_t kLineRoom = kRenumberRoom;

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
        batch.text.resize(kBatchBytes + kLineRoom);
        batch.ends.reserve(kBatchLines);
        batch.breaks.reserve(kBatchLines);
        batch.counters.reserve(kBatchLines);
        batch.letters.reserve(kBatchLines);
        for (PlanChunk& chunk : batch.chunks)
            chunk.plans.reserve(kChunkLines);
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
    batch.ends.clear();
    batch.breaks.clear();
    batch.counters.clear();
    batch.letters.clear();
    std::size_t used = 0;
    while (readAt_ < text_.size() && used < kBatchBytes && batch.ends.size() < kBatchLines) {
        const std::size_t brk = findLineBreak(text_, readAt_);
        const std::string_view source = text_.substr(readAt_, brk - readAt_);
        readAt_ = brk >= text_.size() ? text_.size() : afterLineBreak(text_, brk);
        if (batch.text.size() < used + source.size() + kLineRoom)
            batch.text.resize(used + source.size() + kLineRoom); // a line longer than a batch
        // The line is cleaned as it is copied to the end of the batch's text, and its letters found
        // on the way (while it is at hand: the run's side has more to do).
        char* const line = batch.text.data() + used;
        BlockLetters letters;
        std::size_t length = source.size();
        const std::size_t leadingNumber =
            passes_.removeSpaces && passes_.renumber ? leadingBlockNumber(source) : 0;
        const auto copyWithout = [&](auto note) {
            return leadingNumber > 0
                       ? copyRenumberedWithoutSpaces(source, leadingNumber, line, makerCounter_, note)
                       : copyWithoutSpaces(source, line, note);
        };
        if (passes_.removeSpaces && findLetters_)
            length = copyWithout([&letters](char c) { letters.note(c); });
        else if (passes_.removeSpaces)
            length = copyWithout([](char) {});
        else
            source.copy(line, length);
        if (findLetters_ && !passes_.removeSpaces)
            letters = BlockLetters(source);
        if (passes_.renumber && leadingNumber == 0) {
            bool tookMarks = false;
            length = RenumberBlock(line, length, makerCounter_, &tookMarks);
            // "N$G1" loses its "$" to the block number: the conversion sees the line without it.
            if (tookMarks && findLetters_)
                letters = BlockLetters(std::string_view(line, length));
        }
        used += length;
        batch.ends.push_back(used);
        batch.breaks.push_back(brk);
        batch.counters.push_back(makerCounter_);
        if (findLetters_)
            batch.letters.push_back(letters);
    }
    batch.last = readAt_ >= text_.size();
    for (PlanChunk& chunk : batch.chunks)
        chunk.owner.store(kOpen, std::memory_order_relaxed); // published with the batch
}

void CleanedLines::planChunk(Batch& batch, std::size_t chunk)
{
    BlockPlanner& plans = batch.chunks[chunk].plans;
    plans.clear();
    const std::size_t first = chunk * kChunkLines;
    const std::size_t end = std::min(first + kChunkLines, batch.ends.size());
    const std::string_view text = batch.text;
    std::string hidden; // a line with comments, as the conversion hides them
    for (std::size_t k = first; k < end; ++k) {
        const std::size_t begin = k == 0 ? 0 : batch.ends[k - 1];
        planBlock(planner_, text.substr(begin, batch.ends[k] - begin), batch.letters[k], plans, hidden);
    }
}

void CleanedLines::planFromEnd(Batch& batch)
{
    const std::size_t chunks = (batch.ends.size() + kChunkLines - 1) / kChunkLines;
    for (std::size_t chunk = chunks; chunk-- > 0;) {
        std::atomic<uint8_t>& owner = batch.chunks[chunk].owner;
        uint8_t open = kOpen;
        // The run takes the chunks in order: one it has taken means it has taken all before.
        if (!owner.compare_exchange_strong(open, kClaimedByMaker, std::memory_order_relaxed))
            return;
        try {
            planChunk(batch, chunk);
        } catch (...) {
            owner.store(kOpen, std::memory_order_release); // the run plans it, or fails on it
            throw;
        }
        owner.store(kMadeByMaker, std::memory_order_release);
    }
}

void CleanedLines::readyChunk(std::size_t chunk)
{
    std::atomic<uint8_t>& owner = current_->chunks[chunk].owner;
    uint8_t open = kOpen;
    // Acquired: a chunk the maker gave up on a failure holds what it wrote.
    if (owner.compare_exchange_strong(open, kClaimedByRun, std::memory_order_acquire)) {
        planChunk(*current_, chunk);
        return;
    }
    // The maker is at it: a chunk's planning is short.
    while (owner.load(std::memory_order_acquire) != kMadeByMaker)
        std::this_thread::yield();
}

void CleanedLines::handOver(Batch* batch)
{
    {
        const std::lock_guard lock(mutex_);
        full_.push_back(batch);
        finished_ = batch->last;
    }
    changed_.notify_all();
}

void CleanedLines::work()
{
    Batch* unplanned = nullptr; // handed over, its plans not begun
    try {
        for (;;) {
            Batch* batch = nullptr;
            {
                std::unique_lock lock(mutex_);
                // With no batch to fill until the run gives one back, the run is the slower side:
                // the maker plans meanwhile.
                if (!unplanned || !free_.empty() || stopping_) {
                    changed_.wait(lock, [this] { return stopping_ || !free_.empty(); });
                    if (stopping_)
                        return;
                    batch = free_.front();
                    free_.pop_front();
                }
            }
            if (batch == unplanned) // given back: the run has planned what the maker did not
                unplanned = nullptr;
            if (!batch) {
                planFromEnd(*unplanned);
                unplanned = nullptr;
                continue;
            }
            fill(*batch);
            handOver(batch);
            if (unplanned)
                planFromEnd(*unplanned);
            unplanned = planner_ ? batch : nullptr;
            if (batch->last) {
                if (unplanned)
                    planFromEnd(*unplanned);
                return;
            }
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
    if (planner_ && lineInBatch_ % kChunkLines == 0)
        readyChunk(lineInBatch_ / kChunkLines);
    const std::size_t begin = lineInBatch_ == 0 ? 0 : current_->ends[lineInBatch_ - 1];
    const std::size_t end = current_->ends[lineInBatch_];
    counter_ = current_->counters[lineInBatch_];
    ++lineInBatch_;
    // The lines come from the other core's cache: asked for a few lines ahead, they are here when
    // the run reads them.
    const std::string_view text = current_->text;
    __builtin_prefetch(text.data() + std::min(end + kPrefetchAhead, text.size() - 1));
    return text.substr(begin, end - begin);
}

} // namespace prelvan

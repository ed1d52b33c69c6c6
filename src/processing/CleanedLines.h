#pragma once

#include "conversion/BlockLetters.h"
#include "conversion/WordPlan.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace prelvan {

// The lines of a program text with a run's per-line clean-up passes applied (blanks removed,
// block renumbered), handed out in order; for a conversion, each with the letters it holds and the
// plan of its words (conversion/WordPlan.h).
//
// The passes of a line depend on nothing but the line and the block counter, so on a machine
// with a second core they are done ahead, on a thread of their own, in batches of lines, while
// the run converts the lines before them; elsewhere each batch is made when the run reaches it.
// The lines come out the same either way. Only a few batches exist at once, so the memory is
// small and fixed whatever the size of the text.
//
// Plans are shared work. The cleaning thread hands a batch over as soon as its lines are clean,
// cleans the next one, and only then plans the batch before, from its last lines back, while the
// run plans from the first lines on whatever it reaches unplanned: the two meet where their speeds
// put them. A conversion that costs the run little leaves it most of the planning; one that costs
// it much finds every batch planned before it comes.
class CleanedLines {
public:
    struct Passes {
        bool removeSpaces = false;
        bool renumber = false;
    };

    // What a conversion takes along: the letters of every line, and with a planner the plans of
    // the words of every line without a comment, made on the second thread (without one a plan
    // would only add to the run's work: none is made).
    struct ForConversion {
        bool letters = false;
        PlanBlockRoutine planner = nullptr;
    };

    // The text (cut into lines like WorkLineList's) must outlive the object. ahead chooses the
    // second thread; it is only a hint and is ignored on a machine with one core.
    CleanedLines(std::string_view text, Passes passes, bool ahead = true);
    CleanedLines(std::string_view text, Passes passes, bool ahead, ForConversion conversion);
    // Stops the thread, if one runs, without waiting for the rest of the text.
    ~CleanedLines();
    CleanedLines(const CleanedLines&) = delete;
    CleanedLines& operator=(const CleanedLines&) = delete;

    // The next line of the text after the passes, valid until the next call; an empty view past
    // the last line. Rethrows what making its batch threw (std::bad_alloc).
    std::string_view next();
    // The letters of the last line handed out (valid while it is), when they are taken along.
    const BlockLetters* letters() const
    {
        return findLetters_ ? &current_->letters[lineInBatch_ - 1] : nullptr;
    }
    // The plan of its words: empty without a planner.
    BlockPlan plan() const
    {
        if (!planner_)
            return BlockPlan();
        const std::size_t line = lineInBatch_ - 1;
        return current_->chunks[line / kChunkLines].plans.plan(line % kChunkLines);
    }
    // The block number given to the last line handed out or to a line before it; 0 before any.
    int64_t blockCounter() const { return counter_; }
    // Where in the text the line that next() gives next ends (its line break, or the end of the
    // text), when that line is already made; npos otherwise.
    std::size_t nextBreak() const
    {
        return current_ && lineInBatch_ < current_->ends.size() ? current_->breaks[lineInBatch_]
                                                                : std::string_view::npos;
    }

private:
    // The two threads write their own fields on every line: each group gets cache lines of its
    // own, or every write would pull the line away from the other core.
    static constexpr std::size_t kCacheLine = 64;
    // The lines of a batch are planned in chunks of this many, each by whichever side claims it.
    static constexpr std::size_t kChunkLines = 64;
    static constexpr std::size_t kBatchLines = 2048;

    enum ChunkOwner : uint8_t { kOpen, kClaimedByRun, kClaimedByMaker, kMadeByMaker };
    struct alignas(kCacheLine) PlanChunk {
        std::atomic<uint8_t> owner = kOpen;
        BlockPlanner plans;
    };

    struct alignas(kCacheLine) Batch {
        std::string text;                  // the lines cleaned, one after another, and room after them
        std::vector<std::size_t> ends;     // where each line ends in text
        std::vector<std::size_t> breaks;   // where each line ends in the program text
        std::vector<int64_t> counters;     // the block counter after each line
        std::vector<BlockLetters> letters; // of each line, for a conversion: its first look at it
        std::array<PlanChunk, kBatchLines / kChunkLines> chunks; // the plans, with a planner
        bool last = false;                                       // no lines follow this batch
    };

    // Fills a batch with the lines from readAt_ on; only ever called by one side at a time.
    void fill(Batch& batch);
    void planChunk(Batch& batch, std::size_t chunk);
    // The maker's share: the chunks the run has not reached, from the last back.
    void planFromEnd(Batch& batch);
    // The run's: makes the chunk of the next line ready, planning it when the maker has not.
    void readyChunk(std::size_t chunk);
    void work();
    void handOver(Batch* batch);
    Batch* takeFull();
    void giveBack(Batch* batch);

    const std::string_view text_;
    const Passes passes_;
    const bool findLetters_;
    PlanBlockRoutine planner_;
    bool threaded_ = false;

    alignas(kCacheLine) std::size_t readAt_ = 0; // the maker's place in the text
    int64_t makerCounter_ = 0;                   // the maker's block counter

    alignas(kCacheLine) Batch* current_ = nullptr; // the batch being handed out
    std::size_t lineInBatch_ = 0;
    int64_t counter_ = 0;

    std::array<Batch, 4> batches_;
    alignas(kCacheLine) std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Batch*> full_;
    std::deque<Batch*> free_;
    bool stopping_ = false;
    bool finished_ = false; // the maker has made its last batch or failed
    std::exception_ptr failure_;
    std::thread maker_;
};

} // namespace prelvan

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace prelvan {

// The working list of a processing run, seen through logical indices: the lines already handled
// (in their final form), the line being handled, the lines not yet handled, and any lines appended
// behind them.
//
// Removing the line being handled costs O(1): kept lines are moved towards the front as the run
// advances and the gap is closed once, by take(). A run of a million removals stays linear.
class WorkLineList {
public:
    explicit WorkLineList(std::vector<std::string> lines);

    // Logical count of lines: handled and kept, current, unhandled and appended.
    int32_t size() const;
    // Line at a logical index; 0 <= index < size().
    const std::string& at(int32_t index) const;
    void append(std::string line);

    // The run's cursor. current() is the line at the logical index equal to the number of lines
    // kept so far, as it was read.
    const std::string& current() const;
    void storeCurrent(const std::string& line);
    void removeCurrent();
    // Moves to the next unhandled line; a removed current line leaves no trace.
    void advance();

    // Ends the run: the final list, in order.
    std::vector<std::string> take();

private:
    std::vector<std::string> lines_;
    std::size_t kept_ = 0; // lines handled and kept, compacted at the front
    std::size_t read_ = 0; // physical index of the current line
    bool currentRemoved_ = false;
};

} // namespace prelvan

#include "common/WorkLineList.h"

#include <cassert>

namespace prelvan {

WorkLineList::WorkLineList(std::vector<std::string> lines) : lines_(std::move(lines)) {}

int32_t WorkLineList::size() const
{
    return static_cast<int32_t>(kept_ + (lines_.size() - read_) - (currentRemoved_ ? 1 : 0));
}

const std::string& WorkLineList::at(int32_t index) const
{
    assert(index >= 0 && index < size());
    const auto i = static_cast<std::size_t>(index);
    return i < kept_ ? lines_[i] : lines_[read_ + (i - kept_)];
}

void WorkLineList::append(std::string line) { lines_.push_back(std::move(line)); }

const std::string& WorkLineList::current() const { return lines_[read_]; }

void WorkLineList::storeCurrent(const std::string& line) { lines_[read_] = line; }

void WorkLineList::removeCurrent() { currentRemoved_ = true; }

void WorkLineList::advance()
{
    if (!currentRemoved_) {
        if (kept_ != read_)
            lines_[kept_] = std::move(lines_[read_]);
        ++kept_;
    }
    ++read_;
    currentRemoved_ = false;
}

std::vector<std::string> WorkLineList::take()
{
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(kept_),
                 lines_.begin() + static_cast<std::ptrdiff_t>(read_));
    kept_ = read_ = 0;
    return std::move(lines_);
}

} // namespace prelvan

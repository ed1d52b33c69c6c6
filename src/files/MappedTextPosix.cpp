#include "files/MappedText.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

namespace prelvan {

namespace {

// The mappings a SIGBUS may come from: a few at once at most (a command maps its one input).
struct WatchedMapping {
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> cut{false};
};
std::array<WatchedMapping, 8> watched;
std::mutex watchedSlots; // taking and freeing a slot; the handler only reads
std::uintptr_t pageSize = 4096;

// A read past the new end of a mapped file that was cut short: the rest of that mapping becomes
// zero pages and the read is tried again. Anything else gets the default action (the process
// ends) once the faulting access is tried again.
void onBusError(int, siginfo_t* info, void*)
{
    const int savedErrno = errno;
    const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (WatchedMapping& mapping : watched) {
        const std::uintptr_t begin = mapping.begin.load();
        const std::uintptr_t end = mapping.end.load();
        if (begin == 0 || at < begin || at >= end)
            continue;
        const std::uintptr_t page = at & ~(pageSize - 1);
        if (::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
            mapping.cut.store(true);
            errno = savedErrno;
            return;
        }
    }
    ::signal(SIGBUS, SIG_DFL);
    errno = savedErrno;
}

void watchBusErrors()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        pageSize = std::uintptr_t(::sysconf(_SC_PAGESIZE));
        struct sigaction action {};
        action.sa_sigaction = &onBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, nullptr);
    });
}

// A slot watching [begin, end), or -1 when all are taken.
int watch(const void* data, std::size_t length)
{
    const std::lock_guard lock(watchedSlots);
    for (std::size_t slot = 0; slot < watched.size(); ++slot) {
        if (watched[slot].begin.load() != 0)
            continue;
        const auto begin = reinterpret_cast<std::uintptr_t>(data);
        watched[slot].cut.store(false);
        watched[slot].end.store(begin + length);
        watched[slot].begin.store(begin);
        return int(slot);
    }
    return -1;
}

void unwatch(int slot)
{
    const std::lock_guard lock(watchedSlots);
    watched[std::size_t(slot)].begin.store(0);
    watched[std::size_t(slot)].end.store(0);
}

bool sameTime(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

MappedText::~MappedText()
{
    unmap();
}

void MappedText::unmap()
{
    if (mapped_ != nullptr) {
        ::munmap(const_cast<char*>(mapped_), size_);
        unwatch(slot_);
    }
    if (fd_ >= 0)
        ::close(fd_);
    mapped_ = nullptr;
    size_ = 0;
    slot_ = -1;
    fd_ = -1;
}

FileResult MappedText::open(const FilePath& path)
{
    unmap();
    read_.clear();
    path_ = path;
    int fd = -1;
    FileResult opened = openToReadWhole(path, fd, opened_);
    if (opened.ok && S_ISREG(opened_.st_mode) && opened_.st_size > 0) {
        watchBusErrors();
        size_ = std::size_t(opened_.st_size);
        void* data = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
        if (data != MAP_FAILED) {
            slot_ = watch(data, size_);
            if (slot_ >= 0) {
                mapped_ = static_cast<const char*>(data);
                fd_ = std::exchange(fd, -1);
                return {};
            }
            ::munmap(data, size_);
        }
        size_ = 0;
    }
    if (!opened.ok) {
        if (fd >= 0)
            ::close(fd);
        return opened;
    }
    // Read from the descriptor already open: a FIFO opened a second time would wait for another
    // writer, and what its writer had sent would be lost.
    FileResult read = readDescriptor(fd, path, read_);
    ::close(fd);
    return read;
}

void MappedText::letGo(std::size_t begin, std::size_t end)
{
    const std::size_t first = begin & ~(pageSize - 1);
    const std::size_t last = std::min(end, size_) & ~(pageSize - 1);
    if (mapped_ != nullptr && first < last)
        ::madvise(const_cast<char*>(mapped_) + first, last - first, MADV_DONTNEED); // only a hint
}

void MappedText::adopt(std::string bytes)
{
    unmap();
    read_ = std::move(bytes);
}

FileResult MappedText::unchanged() const
{
    if (mapped_ == nullptr)
        return {};
    struct stat now {};
    // The time of the last write, not of the last change: a chmod or a new link leaves the text.
    const bool same = !watched[std::size_t(slot_)].cut.load() && ::fstat(fd_, &now) == 0 &&
                      now.st_size == opened_.st_size && sameTime(now.st_mtim, opened_.st_mtim);
    if (same)
        return {};
    return {false, FileAction::Read, path_, FileProblem::ChangedWhileRead};
}

} // namespace prelvan

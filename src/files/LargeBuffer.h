#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace prelvan {

// Asks the system to back a buffer of many megabytes with huge pages where it offers them on
// request (Linux transparent huge pages in "madvise" mode). A whole program text then costs a few
// dozen page faults when it is first written instead of thousands, which on a virtual machine is
// much of the time a run takes. Only a hint: contents and size of the buffer are untouched, and
// small buffers or other systems are left alone. Call it before the buffer is first written; the
// core takes it as its BufferHint (common/WorkLineList.h).
inline void adviseLargeBuffer([[maybe_unused]] void* data, [[maybe_unused]] std::size_t size)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
    if (data == nullptr || size < 2 * kHugePage)
        return;
    // Only whole huge pages inside the buffer can be backed by one; its ends stay as they are.
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kHugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

} // namespace prelvan

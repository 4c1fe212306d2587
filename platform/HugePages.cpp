#include "platform/HugePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace platform {

namespace {

constexpr uintptr_t kHugePage = uintptr_t(2) << 20;

// Below this, the compaction the advice can set off on the first touch (with the usual
// defrag setting, madvise) costs more at times than the faults it saves: measured as
// bursts of system time on a 9 MB file, not on 20 MB ones.
constexpr uintptr_t kWorthAdvising = uintptr_t(16) << 20;

} // namespace

void AdviseHugePages(void* data, size_t bytes) {
    uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kHugePage - 1);
    if (begin < end && end - begin >= kWorthAdvising) {
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
}

} // namespace platform

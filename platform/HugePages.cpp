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

constexpr uintptr_t kPage = 4096;

// Below this, the faults a call spares cost less than the call.
constexpr uintptr_t kWorthMappingAhead = uintptr_t(1) << 20;

} // namespace

bool AdviseHugePages(void* data, size_t bytes) {
    uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kHugePage - 1);
    if (begin < end && end - begin >= kWorthAdvising) {
        return ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE) == 0;
    }
    return false;
}

void MapPagesAhead(void* data, size_t bytes) {
    uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kPage - 1);
    if (begin < end && end - begin >= kWorthMappingAhead) {
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
    }
}

} // namespace platform

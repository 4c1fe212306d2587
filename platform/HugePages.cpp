/*
 * Advises only the whole 2 MiB pages inside the buffer, so memory around it is left alone.
 */
#include "platform/HugePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace platform {

namespace {

constexpr uintptr_t kHugePage = uintptr_t(2) << 20;

} // namespace

void AdviseHugePages(void* data, size_t bytes) {
    // From 1 MiB to 7 MiB, begin is 2 MiB and end 6 MiB.
    uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kHugePage - 1);
    if (begin < end) {
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
}

} // namespace platform

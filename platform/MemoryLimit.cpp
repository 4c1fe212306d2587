/*
 * Lowers a ceiling to the smallest soft limit and to total memory plus swap, not what is free now,
 * then compares the size with it.
 */
#include "platform/MemoryLimit.h"

#include <sys/resource.h>
#include <sys/sysinfo.h>

#include <algorithm>

namespace platform {

bool FitsInMemory(uint64_t bytes) {
    // A limit that is unset or unreadable leaves this as it is, so with none known every size
    // fits.
    uint64_t most = UINT64_MAX;
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        struct rlimit limit;
        if (::getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
            most = std::min<uint64_t>(most, limit.rlim_cur);
        }
    }
    struct sysinfo system;
    if (::sysinfo(&system) == 0) {
        most = std::min<uint64_t>(most, (uint64_t(system.totalram) + system.totalswap) *
                                            system.mem_unit);
    }
    return bytes <= most;
}

} // namespace platform

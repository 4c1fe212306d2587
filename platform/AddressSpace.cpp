#include "platform/AddressSpace.h"

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

namespace platform {

namespace {

// glibc gives a thread that allocates an arena of its own, reserved at this size.
constexpr uint64_t kArenaBytes = uint64_t(64) << 20;
constexpr uint64_t kDefaultStackBytes = uint64_t(8) << 20;

// The address space mapped now, from /proc/self/statm (in pages).
std::optional<uint64_t> MappedBytes() {
    std::ifstream statm("/proc/self/statm");
    uint64_t pages = 0;
    if (!(statm >> pages)) {
        return std::nullopt;
    }
    return pages * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
}

} // namespace

std::optional<uint64_t> AddressSpaceLeft() {
    struct rlimit limit;
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return std::nullopt;
    }
    const std::optional<uint64_t> mapped = MappedBytes();
    if (!mapped) {
        return std::nullopt;
    }
    return limit.rlim_cur > *mapped ? limit.rlim_cur - *mapped : 0;
}

uint64_t ThreadAddressSpace() {
    struct rlimit stack;
    const bool set = ::getrlimit(RLIMIT_STACK, &stack) == 0 && stack.rlim_cur != RLIM_INFINITY;
    return (set ? static_cast<uint64_t>(stack.rlim_cur) : kDefaultStackBytes) + kArenaBytes;
}

} // namespace platform

#include "CpuPlacement.h"

#include <sched.h>

namespace platform {

int CurrentCpu() {
    return ::sched_getcpu();
}

void LeaveCpu(int cpu) {
    if (cpu < 0 || ::sched_getcpu() != cpu) {
        return;
    }
    cpu_set_t allowed;
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2) {
        return; // one CPU, or more than a cpu_set_t holds: stay where the scheduler put it
    }
    cpu_set_t others = allowed;
    CPU_CLR(cpu, &others);
    // Narrowing the set moves the thread at once; widening it again does not move it back.
    if (::sched_setaffinity(0, sizeof others, &others) == 0) {
        ::sched_setaffinity(0, sizeof allowed, &allowed);
    }
}

} // namespace platform

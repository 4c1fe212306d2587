#include "platform/CpuPlacement.h"

#include <sched.h>

namespace platform {

int CurrentCpu() {
    return ::sched_getcpu();
}

void MoveOffCpu(pthread_t thread, int cpu) {
    cpu_set_t allowed;
    if (cpu < 0 || ::pthread_getaffinity_np(thread, sizeof allowed, &allowed) != 0 ||
        !CPU_ISSET(cpu, &allowed) || CPU_COUNT(&allowed) < 2) {
        return; // one CPU, or more than a cpu_set_t holds: stay where the scheduler put it
    }
    cpu_set_t others = allowed;
    CPU_CLR(cpu, &others);
    // Narrowing the set moves the thread at once if it is on cpu; widening it again does
    // not move it back.
    if (::pthread_setaffinity_np(thread, sizeof others, &others) == 0) {
        ::pthread_setaffinity_np(thread, sizeof allowed, &allowed);
    }
}

} // namespace platform

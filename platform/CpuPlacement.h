#pragma once

#include <thread>
#include <utility>

namespace platform {

// The CPU the calling thread runs on, or -1 when that cannot be told.
int CurrentCpu();

// Moves the calling thread to another CPU it may run on when it runs on cpu; afterwards
// it may run on every CPU it was allowed before.
void LeaveCpu(int cpu);

// A new thread starts on the CPU of the thread that made it, and the scheduler may leave
// the two sharing that CPU for tens of milliseconds while others idle. A thread made to
// work beside its maker (a run while the window is built) starts elsewhere.
template <typename Work>
std::thread StartThreadApart(Work work) {
    return std::thread([maker = CurrentCpu(), work = std::move(work)]() mutable {
        LeaveCpu(maker);
        work();
    });
}

} // namespace platform

#pragma once

#include <pthread.h>

#include <thread>
#include <utility>

namespace platform {

// The CPU the calling thread runs on, or -1 when that cannot be told.
int CurrentCpu();

// Moves thread to another CPU it may run on when it runs or waits to run on cpu;
// afterwards it may run on every CPU it was allowed before.
void MoveOffCpu(pthread_t thread, int cpu);

// A new thread is queued on the CPU of the thread that made it, and the scheduler may
// leave it waiting there for a few milliseconds, then leave the two sharing that CPU for
// tens of milliseconds while others idle. A thread made to work beside its maker (a run
// while the window is built) is moved at once.
template <typename Work>
std::thread StartThreadApart(Work work) {
    const int maker = CurrentCpu();
    std::thread thread(std::move(work));
    MoveOffCpu(thread.native_handle(), maker);
    return thread;
}

} // namespace platform

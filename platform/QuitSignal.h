#pragma once

#include <string_view>

namespace platform {

// The exit status of a program that quit signal N ended: 128 + N, as shells and diff
// report it (130 for SIGINT, 143 for SIGTERM).
constexpr int QuitExitStatus(int signal) {
    return 128 + signal;
}

// Makes SIGINT and SIGTERM the program's quit request; the first thing main does, so that
// no signal finds the default action that would kill the program before it can answer.
// A signal ignored when the program started (a background job) stays ignored; one that
// was pending (blocked when the program started) is taken at once.
void InstallQuitSignals();

// The first quit signal that arrived, 0 while none did.
int QuitSignalNumber();

// The exit status for the quit signal that arrived.
int QuitExitStatus();

// Becomes readable once a quit signal arrived, also one that came before anyone watched
// it; -1 when no pipe could be made.
int QuitSignalFd();

// From now on a quit signal ends the process at once with its exit status, writing
// lastBytes (at most 16, a colour reset say) to standard output first: for work that
// cannot look at the request on its way.
void ExitAtQuitSignal(std::string_view lastBytes);

} // namespace platform

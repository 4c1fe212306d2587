#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>

// The entries of a /proc directory, such as /proc/self/fd or /proc/self/task.
size_t CountEntries(const char* directory);

// The threads of the process once those joined are gone: a joined thread may still be
// listed for a moment while the kernel finishes it.
size_t SettledThreads(size_t expected);

// The bytes a process has read so far through read(2) and its kin, as the kernel counts
// them (rchar of /proc/PID/io; 0: this process), or -1 when they cannot be known. How far
// a compare of a long file got, where a clock would only say how fast this machine is.
long long BytesRead(pid_t pid = 0);

// Waits for the event that done tells, looking again every millisecond; false when it
// has still not come after timeout, which only a fault reaches.
bool WaitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(60));

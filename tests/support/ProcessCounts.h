#pragma once

#include <cstddef>

// The entries of a /proc directory, such as /proc/self/fd or /proc/self/task.
size_t CountEntries(const char* directory);

// The threads of the process once those joined are gone: a joined thread may still be
// listed for a moment while the kernel finishes it.
size_t SettledThreads(size_t expected);

/*
 * Counts the names in a directory, and polls the process's thread list until it shrinks to an
 * expected count or about a second has passed.
 */
#include "tests/support/ProcessCounts.h"

#include <dirent.h>
#include <unistd.h>

size_t CountEntries(const char* directory) {
    size_t count = 0;
    if (DIR* dir = ::opendir(directory)) {
        // The entries . and .. count too, so expected must include them.
        while (::readdir(dir) != nullptr) {
            ++count;
        }
        ::closedir(dir);
    }
    return count;
}

size_t SettledThreads(size_t expected) {
    size_t count = CountEntries("/proc/self/task");
    for (int wait = 0; wait < 1000 && count > expected; ++wait) {
        ::usleep(1000);
        count = CountEntries("/proc/self/task");
    }
    return count;
}

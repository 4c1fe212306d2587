/*
 * Reads the kernel's figures for a process from /proc and polls for conditions that come about a
 * little later, so that tests can compare counts from before and after an action.
 */
#include "tests/support/ProcessCounts.h"

#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>

size_t CountEntries(const char* directory) {
    size_t count = 0;
    if (DIR* dir = ::opendir(directory)) {
        // The entries . and .. are counted as well, so compare a result with an earlier count of
        // the same directory.
        while (::readdir(dir) != nullptr) {
            ++count;
        }
        ::closedir(dir);
    }
    return count;
}

size_t SettledThreads(size_t expected) {
    size_t count = CountEntries("/proc/self/task");
    // Gives up after about a second and returns the count as it stands, so threads that stay show
    // up in the caller's comparison.
    for (int wait = 0; wait < 1000 && count > expected; ++wait) {
        ::usleep(1000);
        count = CountEntries("/proc/self/task");
    }
    return count;
}

long long BytesRead(pid_t pid) {
    std::ifstream io(pid == 0 ? std::string("/proc/self/io")
                              : "/proc/" + std::to_string(pid) + "/io");
    std::string key;
    long long value = 0;
    // The file holds pairs such as "rchar: 123"; one that cannot be opened ends the loop at once
    // and gives -1.
    while (io >> key >> value) {
        if (key == "rchar:") {
            return value;
        }
    }
    return -1;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    // The condition is asked before the clock, so it is tried at least once even with a timeout of
    // zero.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

/*
 * Reads a whole file into one string and cuts such a string into lines, which are views into it
 * and not copies. The caller's bytes must therefore outlive the lines and stay unchanged while
 * they are used. The null device is told by its device number, so another path to it counts too.
 */
#include "platform/TextFile.h"

#include "platform/HugePages.h"
#include "platform/LineFeeds.h"
#include "platform/MemoryLimit.h"
#include "platform/PresentFile.h"

#include <sys/stat.h>

#include <cstring>

namespace platform {

bool ReadPresentFile(const std::string& path, std::string& bytes) {
    PresentFile file(path);
    if (!file.IsOpen()) {
        return false;
    }
    bytes.clear();
    if (!FitsInMemory(static_cast<uint64_t>(file.Size()))) {
        return false;
    }
    // The size is a hint only: the file may grow or shrink while it is read.
    size_t capacity = file.Size() > 0 ? static_cast<size_t>(file.Size()) + 1 : 4096;
    // For a size of 10 the capacity is 11, so a read of 10 falls short and proves the end without
    // another read.
    for (;;) {
        size_t used = bytes.size();
        ReserveLarge(bytes, used + capacity);
        bytes.resize(used + capacity);
        ssize_t n = file.ReadFull(bytes.data() + used, capacity);
        if (n < 0) {
            bytes.clear();
            return false;
        }
        bytes.resize(used + static_cast<size_t>(n));
        if (static_cast<size_t>(n) < capacity) {
            return true;
        }
        // The buffer came back full, so more may follow: the string doubles each round, 11, 22,
        // 44.
        capacity = bytes.size();
    }
}

bool IsNullDevice(const std::string& path) {
    struct stat named;
    struct stat null;
    return ::stat(path.c_str(), &named) == 0 && S_ISCHR(named.st_mode) &&
           ::stat("/dev/null", &null) == 0 && named.st_rdev == null.st_rdev;
}

std::vector<std::string_view> SplitTextLines(std::string_view bytes) {
    // Counting first spares the copies of a growing vector on files of many lines.
    std::vector<std::string_view> lines;
    ReserveLarge(lines, CountLineFeeds(bytes) + 1);
    size_t start = 0;
    ForEachLineFeed(bytes, [&](size_t end) {
        // Without end > start, a line feed at offset 0 would look at the byte before the text.
        size_t lineEnd = end > start && bytes[end - 1] == '\r' ? end - 1 : end;
        lines.push_back(bytes.substr(start, lineEnd - start));
        start = end + 1;
    });
    if (start < bytes.size()) {
        lines.push_back(bytes.substr(start));
    }
    return lines;
}

} // namespace platform

#include "TextFile.h"

#include "HugePages.h"
#include "PresentFile.h"

#include <cstring>

namespace platform {

bool ReadPresentFile(const std::string& path, std::string& bytes) {
    PresentFile file(path);
    if (!file.IsOpen()) {
        return false;
    }
    bytes.clear();
    // The size is a hint only: the file may grow or shrink while it is read.
    size_t capacity = file.Size() > 0 ? static_cast<size_t>(file.Size()) + 1 : 4096;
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
        capacity = bytes.size();
    }
}

std::vector<std::string_view> SplitTextLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    // Counting first spares the copies of a growing vector on files of many lines.
    size_t lineEnds = 0;
    for (const char* at = bytes.data(); at != bytes.data() + bytes.size(); ++lineEnds) {
        const void* hit = std::memchr(at, '\n', bytes.data() + bytes.size() - at);
        at = hit ? static_cast<const char*>(hit) + 1 : bytes.data() + bytes.size();
    }
    ReserveLarge(lines, lineEnds);
    size_t pos = 0;
    while (pos < bytes.size()) {
        const void* hit = std::memchr(bytes.data() + pos, '\n', bytes.size() - pos);
        size_t end = hit ? static_cast<const char*>(hit) - bytes.data() : bytes.size();
        size_t lineEnd = end;
        if (hit && lineEnd > pos && bytes[lineEnd - 1] == '\r') {
            --lineEnd;
        }
        lines.push_back(bytes.substr(pos, lineEnd - pos));
        pos = hit ? end + 1 : end;
    }
    return lines;
}

} // namespace platform

#include "platform/TextFile.h"

#include "platform/HugePages.h"
#include "platform/PresentFile.h"

#include <sys/stat.h>

#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

// Calls found(position) for every line feed, 16 bytes at a time where SSE2 is there:
// a memchr call per line costs more than the line on files of short lines.
template <typename Found> void ForEachLineFeed(std::string_view bytes, Found found) {
    size_t pos = 0;
#if defined(__SSE2__)
    const __m128i feed = _mm_set1_epi8('\n');
    for (; pos + 16 <= bytes.size(); pos += 16) {
        __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + pos));
        for (unsigned mask = _mm_movemask_epi8(_mm_cmpeq_epi8(chunk, feed)); mask != 0;
             mask &= mask - 1) {
            found(pos + std::countr_zero(mask));
        }
    }
#endif
    for (; pos < bytes.size(); ++pos) {
        if (bytes[pos] == '\n') {
            found(pos);
        }
    }
}

// Line feeds counted 16 bytes at a time: each byte's count goes up to 255 in its lane,
// then the lanes are summed.
size_t CountLineFeeds(std::string_view bytes) {
    size_t count = 0;
    size_t pos = 0;
#if defined(__SSE2__)
    const __m128i feed = _mm_set1_epi8('\n');
    while (pos + 16 <= bytes.size()) {
        __m128i lanes = _mm_setzero_si128();
        for (int round = 0; round < 255 && pos + 16 <= bytes.size(); ++round, pos += 16) {
            __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + pos));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(chunk, feed));
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += static_cast<size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<size_t>(_mm_extract_epi16(sums, 4));
    }
#endif
    for (; pos < bytes.size(); ++pos) {
        count += bytes[pos] == '\n';
    }
    return count;
}

} // namespace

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

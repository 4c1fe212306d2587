#pragma once

#include <bit>
#include <cstddef>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

// How many line feeds the bytes hold.
size_t CountLineFeeds(std::string_view bytes);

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

} // namespace platform

#include "platform/LineFeeds.h"

namespace platform {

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

} // namespace platform

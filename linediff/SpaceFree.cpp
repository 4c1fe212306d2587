#include "linediff/SpaceFree.h"

#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace linediff {

namespace {

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

char Fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

size_t WriteTail(const char* in, const char* end, char* out, bool fold) {
    char* const start = out;
    for (; in < end; ++in) {
        *out = fold ? Fold(*in) : *in;
        out += IsSpace(*in) ? 0 : 1;
    }
    return static_cast<size_t>(out - start);
}

#if defined(__x86_64__)

// For each set of white-space bytes among eight (bit i for byte i), the places of the
// other bytes in order, and how many they are: a byte shuffle packs them together.
struct PackTable {
    uint8_t places[256][8];
    uint8_t count[256];
};

constexpr PackTable MakePackTable() {
    PackTable table{};
    for (int mask = 0; mask < 256; ++mask) {
        int kept = 0;
        for (int i = 0; i < 8; ++i) {
            if ((mask & (1 << i)) == 0) {
                table.places[mask][kept++] = static_cast<uint8_t>(i);
            }
        }
        table.count[mask] = static_cast<uint8_t>(kept);
    }
    return table;
}

constexpr PackTable kPack = MakePackTable();

// Sixteen bytes at a time: the white space found by compares, the rest packed by two
// shuffles of eight. This is most of the time of a difference under -w without it.
__attribute__((target("ssse3"))) size_t WritePacked(std::string_view line, const char* readable,
                                                    char* out, bool fold) {
    const char* in = line.data();
    const char* const end = in + line.size();
    char* const start = out;
    const __m128i blank = _mm_set1_epi8(' ');
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i controls = _mm_set1_epi8('\r' - '\t');
    const __m128i capitalA = _mm_set1_epi8('A');
    const __m128i letters = _mm_set1_epi8('Z' - 'A');
    const __m128i smallBit = _mm_set1_epi8(0x20);
    const __m128i upperHalf = _mm_set1_epi8(8);
    // A last piece shorter than sixteen is loaded whole where the buffer allows it, the
    // bytes past the line's end taken for white space.
    for (; in < end && readable - in >= 16; in += 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        // \t to \r: the distance from \t, unsigned, at most 4.
        const __m128i fromTab = _mm_sub_epi8(bytes, tab);
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(fromTab, controls), fromTab);
        const __m128i space = _mm_or_si128(_mm_cmpeq_epi8(bytes, blank), control);
        if (fold) {
            const __m128i fromA = _mm_sub_epi8(bytes, capitalA);
            const __m128i capital = _mm_cmpeq_epi8(_mm_min_epu8(fromA, letters), fromA);
            bytes = _mm_or_si128(bytes, _mm_and_si128(capital, smallBit));
        }
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(space));
        if (end - in < 16) {
            mask |= 0xFFFFu << (end - in) & 0xFFFFu;
        }
        const unsigned low = mask & 0xFF;
        const unsigned high = mask >> 8;
        const __m128i lowPlaces =
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kPack.places[low]));
        const __m128i highPlaces = _mm_add_epi8(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kPack.places[high])), upperHalf);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(bytes, lowPlaces));
        out += kPack.count[low];
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(bytes, highPlaces));
        out += kPack.count[high];
    }
    return in < end ? static_cast<size_t>(out - start) + WriteTail(in, end, out, fold)
                    : static_cast<size_t>(out - start);
}

const bool kPacks = __builtin_cpu_supports("ssse3");

#endif

} // namespace

size_t WriteWithoutSpace(std::string_view line, const char* readable, char* out, bool fold) {
#if defined(__x86_64__)
    if (kPacks) {
        return WritePacked(line, readable, out, fold);
    }
#endif
    return WriteTail(line.data(), line.data() + line.size(), out, fold);
}

} // namespace linediff

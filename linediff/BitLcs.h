#pragma once

#include <bit>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <cstdint>

namespace linediff {

// Rows of the matrix are kept as "increment" bits: bit j is 1 when the common-line count
// L grows by one from column j to column j + 1 of the row's window. One row follows
// from the row above by the bit-parallel LCS step of Allison and Dix, in Hyyro's form:
// with V = ~increments and U = V & match, the next V is (V + U) | (V & ~match). The sum
// carries from word to word; bits above the window are cut off by the caller.
struct LcsStep {
    unsigned char carry = 0;

    uint64_t Next(uint64_t increments, uint64_t match) {
        uint64_t v = ~increments;
        uint64_t u = v & match;
        unsigned long long total;
        carry = AddWithCarry(carry, v, u, &total);
        return ~(total | (v & ~match));
    }

private:
    static unsigned char AddWithCarry(unsigned char carry, uint64_t a, uint64_t b,
                                      unsigned long long* sum) {
#if defined(__x86_64__)
        return _addcarry_u64(carry, a, b, sum);
#else
        uint64_t partial = a + b;
        *sum = partial + carry;
        return (partial < a) | (*sum < partial);
#endif
    }
};

inline uint64_t LowBits(uint32_t count) {
    return count >= 64 ? ~uint64_t(0) : (uint64_t(1) << count) - 1;
}

// The count of 1 bits in [from, to) of a bit array.
inline uint32_t OnesBetween(const uint64_t* words, uint32_t from, uint32_t to) {
    if (from >= to) {
        return 0;
    }
    uint32_t first = from / 64;
    uint32_t last = (to - 1) / 64;
    if (first == last) {
        return std::popcount((words[first] >> (from % 64)) & LowBits(to - from));
    }
    uint32_t ones = std::popcount(words[first] >> (from % 64));
    for (uint32_t i = first + 1; i < last; ++i) {
        ones += std::popcount(words[i]);
    }
    return ones + std::popcount(words[last] & LowBits(to - last * 64));
}

// Bits [from, from + count) of a bit array into the BandWords(count) words of out, the
// bits above count cleared. Reads no word past the one that holds bit from + count - 1.
inline void CopyBits(const uint64_t* words, uint32_t from, uint32_t count, uint64_t* out) {
    if (count == 0) {
        return;
    }
    const uint32_t shift = from % 64;
    const uint64_t* source = words + from / 64;
    const uint32_t lastSource = (from + count - 1) / 64 - from / 64;
    const uint32_t outWords = (count + 63) / 64;
    for (uint32_t i = 0; i < outWords; ++i) {
        uint64_t word = source[i] >> shift;
        if (shift != 0 && i + 1 <= lastSource) {
            word |= source[i + 1] << (64 - shift);
        }
        out[i] = word;
    }
    out[outWords - 1] &= LowBits(count - (outWords - 1) * 64);
}

} // namespace linediff

/*
 * Folds a line into 64 bits, eight bytes a round and then a zero-padded tail, with multiplications
 * that wrap.
 */
#include "linediff/LineHash.h"

#include <cstring>

namespace linediff {

namespace {

constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

uint64_t Mix(uint64_t h) {
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    h ^= h >> 32;
    return h;
}

} // namespace

uint64_t HashLine(std::string_view line) {
    // The length in the seed tells apart lines that differ only in zero bytes at the end, which
    // the tail's padding would hide.
    uint64_t h = line.size() * kMultiplier;
    size_t pos = 0;
    for (; pos + 8 <= line.size(); pos += 8) {
        uint64_t word;
        std::memcpy(&word, line.data() + pos, 8);
        h = (h ^ word) * kMultiplier;
        h = (h << 29) | (h >> 35);
    }
    if (pos < line.size()) {
        uint64_t tail = 0;
        std::memcpy(&tail, line.data() + pos, line.size() - pos);
        h = (h ^ tail) * kMultiplier;
    }
    return Mix(h);
}

} // namespace linediff

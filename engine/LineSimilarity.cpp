#include "engine/LineSimilarity.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace engine {

uint32_t CommonLinesAtMost(std::span<const uint64_t> firstSorted,
                           std::span<const uint64_t> secondSorted) {
    uint32_t common = 0;
    auto a = firstSorted.begin();
    auto b = secondSorted.begin();
    while (a != firstSorted.end() && b != secondSorted.end()) {
        if (*a < *b) {
            ++a;
        } else if (*b < *a) {
            ++b;
        } else {
            ++common;
            ++a;
            ++b;
        }
    }
    return common;
}

namespace {

// The longest common subsequence by the bit-parallel step of Allison and Dix in Hyyro's
// form: bit j of v is 0 where the count grows at column j; for each row,
// v = (v + (v & match)) | (v & ~match), the sum carried from word to word.
uint32_t BitParallelLcs(std::span<const uint64_t> rows, std::span<const uint64_t> columns) {
    const size_t words = (columns.size() + 63) / 64;
    // Where each line stands among the columns: sorted by line, then by place.
    std::vector<std::pair<uint64_t, uint32_t>> places(columns.size());
    for (uint32_t j = 0; j < columns.size(); ++j) {
        places[j] = {columns[j], j};
    }
    std::sort(places.begin(), places.end());
    std::vector<uint64_t> v(words, ~uint64_t(0));
    std::vector<uint64_t> match(words, 0);
    for (const uint64_t line : rows) {
        const auto first =
            std::lower_bound(places.begin(), places.end(), std::pair<uint64_t, uint32_t>(line, 0));
        auto end = first;
        for (; end != places.end() && end->first == line; ++end) {
            match[end->second / 64] |= uint64_t(1) << (end->second % 64);
        }
        if (first == end) {
            continue; // no match: v stays as it is
        }
        bool carry = false;
        for (size_t w = 0; w < words; ++w) {
            uint64_t sum;
            const bool over = __builtin_add_overflow(v[w], v[w] & match[w], &sum);
            carry = __builtin_add_overflow(sum, uint64_t(carry), &sum) || over;
            v[w] = sum | (v[w] & ~match[w]);
        }
        for (auto place = first; place != end; ++place) {
            match[place->second / 64] = 0;
        }
    }
    uint32_t zeros = 0;
    for (size_t w = 0; w < words; ++w) {
        const size_t bits = std::min<size_t>(64, columns.size() - w * 64);
        const uint64_t used = bits == 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
        zeros += static_cast<uint32_t>(std::popcount(~v[w] & used));
    }
    return zeros;
}

} // namespace

uint32_t CommonLineCount(std::span<const uint64_t> first, std::span<const uint64_t> second) {
    const auto [firstEnd, secondEnd] =
        std::mismatch(first.begin(), first.end(), second.begin(), second.end());
    const auto same = static_cast<uint32_t>(firstEnd - first.begin());
    first = first.subspan(same);
    second = second.subspan(same);
    const auto [firstBack, secondBack] =
        std::mismatch(first.rbegin(), first.rend(), second.rbegin(), second.rend());
    const auto last = static_cast<uint32_t>(firstBack - first.rbegin());
    first = first.first(first.size() - last);
    second = second.first(second.size() - last);
    if (first.empty() || second.empty()) {
        return same + last;
    }
    // The shorter side as the columns: fewer words a row.
    return same + last +
           (first.size() < second.size() ? BitParallelLcs(second, first)
                                         : BitParallelLcs(first, second));
}

} // namespace engine

#include "linediff/BandRow.h"

#include "linediff/BitLcs.h"

#include <algorithm>

namespace linediff {

namespace {

// One row's words from the row above, read from its bit `shift` on (shift < 64, the
// words before it already skipped). Words past the row above count as no increment; the
// loop without those checks takes nearly every word.
template <bool Aligned>
void StepWords(const uint64_t* above, size_t aboveWords, unsigned shift, const uint64_t* match,
               uint64_t* out, size_t words) {
    LcsStep step;
    size_t inside = std::min(words, Aligned ? aboveWords : aboveWords - 1);
    size_t i = 0;
    for (; i < inside; ++i) {
        uint64_t increments =
            Aligned ? above[i] : (above[i] >> shift) | (above[i + 1] << (64 - shift));
        out[i] = step.Next(increments, match[i]);
    }
    for (; i < words; ++i) {
        uint64_t increments = i < aboveWords ? above[i] >> shift : 0;
        out[i] = step.Next(increments, match[i]);
    }
}

} // namespace

// The first stored cell copies L from the row above (no diagonal test). The window may
// start further right, the dropped bits going into the base; beyond the row above's last
// column the row above counts as not increasing, which gives the same cells as taking
// the left neighbour alone. Sums carry towards higher columns only, so a window cut off
// on the right keeps every cell it holds.
void StepBandRow(const BandProblem& problem, uint32_t A, uint32_t rowId, const BandRow& above,
                 BandRow& row, uint64_t* match) {
    const uint32_t width = row.end - row.start;
    const uint32_t aboveWidth = above.end - above.start;
    const uint32_t shift = std::min(row.start - above.start, aboveWidth);
    row.base = above.base + OnesBetween(above.bits, 0, shift);
    if (width == 0) {
        return;
    }
    const uint32_t first = problem.columnOffset + A + row.start;
    problem.columns->MatchBits(rowId, first, first + width, match);
    const size_t words = BandWords(width);
    const size_t skipped = shift / 64;
    const uint64_t* from = above.bits + skipped;
    const size_t fromWords = BandWords(aboveWidth) - skipped;
    if (shift % 64 != 0) {
        StepWords<false>(from, fromWords, shift % 64, match, row.bits, words);
    } else {
        StepWords<true>(from, fromWords, 0, match, row.bits, words);
    }
    row.bits[words - 1] &= LowBits(width - uint32_t(words - 1) * 64);
}

} // namespace linediff

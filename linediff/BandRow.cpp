#include "linediff/BandRow.h"

#include "linediff/BitLcs.h"

#include <algorithm>

namespace {

// One row's words from the row above, read from bit Shift on. Words past the row above
// count as no increment; the loop without those checks takes nearly every word.
template <unsigned Shift>
void StepWords(const uint64_t* above, size_t aboveWords, const uint64_t* match, uint64_t* out,
               size_t words) {
    LcsStep step;
    size_t inside = std::min(words, aboveWords - Shift);
    size_t i = 0;
    for (; i < inside; ++i) {
        uint64_t increments = Shift == 0 ? above[i] : (above[i] >> 1) | (above[i + 1] << 63);
        out[i] = step.Next(increments, match[i]);
    }
    for (; i < words; ++i) {
        uint64_t increments = i < aboveWords ? above[i] >> Shift : 0;
        out[i] = step.Next(increments, match[i]);
    }
}

} // namespace

// The first stored cell copies L from the row above (no diagonal test). The window may
// start one column further right, the dropped bit going into the base; beyond the row
// above's last column the row above counts as not increasing, which gives the same
// cells as taking the left neighbour alone. Sums carry towards higher columns only, so
// a window cut off on the right keeps every cell it holds.
void StepBandRow(const BandProblem& problem, uint32_t A, uint32_t rowId, const BandRow& above,
                 BandRow& row, uint64_t* match) {
    uint32_t width = row.end - row.start;
    uint32_t shift = row.start - above.start;
    size_t aboveWords = BandWords(above.end - above.start);
    row.base = above.base + (shift != 0 && aboveWords > 0 ? uint32_t(above.bits[0] & 1) : 0);
    if (width == 0) {
        return;
    }
    uint32_t first = problem.columnOffset + A + row.start;
    problem.columns->MatchBits(rowId, first, first + width, match);
    size_t words = BandWords(width);
    if (shift != 0) {
        StepWords<1>(above.bits, aboveWords, match, row.bits, words);
    } else {
        StepWords<0>(above.bits, aboveWords, match, row.bits, words);
    }
    row.bits[words - 1] &= LowBits(width - uint32_t(words - 1) * 64);
}

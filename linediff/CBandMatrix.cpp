#include "CBandMatrix.h"

#include "BandGeometry.h"
#include "BitLcs.h"
#include "HugePages.h"

#include <algorithm>

namespace {

size_t WordCount(uint32_t bits) {
    return (size_t(bits) + 63) / 64;
}

// Per row: first and last column, L at the first column, offset of the bits.
constexpr uint64_t kRowBytes = 4 + 4 + 4 + 8;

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

void CBandMatrix::Release() {
    std::vector<uint32_t>().swap(m_rowStart);
    std::vector<uint32_t>().swap(m_rowEnd);
    std::vector<uint32_t>().swap(m_rowBase);
    std::vector<uint64_t>().swap(m_rowOffset);
    m_bits.reset();
    m_bitsCapacity = 0;
}

void CBandMatrix::Alloc(uint32_t rows, uint32_t columns) {
    m_rowStart.assign(size_t(rows) + 1, 0);
    m_rowEnd.assign(size_t(rows) + 1, 0);
    m_rowBase.assign(size_t(rows) + 1, 0);
    m_rowOffset.assign(size_t(rows) + 1, 0);
    m_rowEnd[0] = columns;
    // Row 0 holds 0, 1, 2 and so on: no common line, so no increment.
    ReserveWords(WordCount(columns));
    std::fill(m_bits.get(), m_bits.get() + WordCount(columns), 0);
}

uint64_t CBandMatrix::FillBytes(uint32_t H, uint32_t W, uint32_t F) {
    BandReach reach(H, W, F);
    uint64_t words = WordCount(W);
    for (uint32_t r = 1; r <= H; ++r) {
        words += WordCount(reach.End(r, W) - reach.Start(r));
    }
    return words * 8 + (uint64_t(H) + 1) * kRowBytes;
}

void CBandMatrix::SetUpRows(uint32_t H, uint32_t W, uint32_t F) {
    BandReach reach(H, W, F);
    uint64_t words = WordCount(W);
    for (uint32_t r = 1; r <= H; ++r) {
        m_rowStart[r] = reach.Start(r);
        m_rowEnd[r] = reach.End(r, W);
        m_rowOffset[r] = words;
        words += WordCount(m_rowEnd[r] - m_rowStart[r]);
    }
    ReserveWords(words);
    std::fill(m_bits.get(), m_bits.get() + WordCount(W), 0);
}

// The old bits go first, so that a larger matrix never holds two copies.
void CBandMatrix::ReserveWords(size_t words) {
    if (words <= m_bitsCapacity) {
        return;
    }
    m_bits.reset();
    m_bitsCapacity = 0;
    m_bits = std::make_unique_for_overwrite<uint64_t[]>(words);
    platform::AdviseHugePages(m_bits.get(), words * sizeof(uint64_t));
    m_bitsCapacity = words;
}

void CBandMatrix::Fill(const BandProblem& problem, uint32_t A, uint32_t B, uint32_t P, uint32_t Q,
                       uint32_t F) {
    uint32_t H = Q - P;
    uint32_t W = B - A;
    SetUpRows(H, W, F);
    std::vector<uint64_t> match(WordCount(W) + 1);
    for (uint32_t r = 1; r <= H; ++r) {
        FillRow(problem, A, r, problem.rows[P + r - 1], match);
    }
}

// Row r from row r - 1. The first stored cell copies L from the row above (no diagonal
// test). The window may start one column further right, the dropped bit going into the
// base; beyond the row above's last column the row above counts as not increasing,
// which gives the same cells as taking the left neighbour alone.
void CBandMatrix::FillRow(const BandProblem& problem, uint32_t A, uint32_t r, uint32_t rowId,
                          std::vector<uint64_t>& match) {
    uint32_t start = m_rowStart[r];
    uint32_t width = m_rowEnd[r] - start;
    uint32_t shift = start - m_rowStart[r - 1];
    const uint64_t* above = m_bits.get() + m_rowOffset[r - 1];
    size_t aboveWords = WordCount(m_rowEnd[r - 1] - m_rowStart[r - 1]);
    m_rowBase[r] = m_rowBase[r - 1] + (shift != 0 ? static_cast<uint32_t>(above[0] & 1) : 0);
    if (width == 0) {
        return;
    }
    uint32_t first = problem.columnOffset + A + start;
    problem.columns->MatchBits(rowId, first, first + width, match.data());
    uint64_t* out = m_bits.get() + m_rowOffset[r];
    size_t words = WordCount(width);
    if (shift != 0) {
        StepWords<1>(above, aboveWords, match.data(), out, words);
    } else {
        StepWords<0>(above, aboveWords, match.data(), out, words);
    }
    out[words - 1] &= LowBits(width - uint32_t(words - 1) * 64);
}

uint32_t CBandMatrix::Cell(uint32_t r, uint32_t k) const {
    if (k < m_rowStart[r] || k > m_rowEnd[r]) {
        return kUnstored;
    }
    uint32_t common = m_rowBase[r] + OnesBetween(RowBits(r), 0, k - m_rowStart[r]);
    return r + k - 2 * common;
}

/*
 * Stores a band of a line-difference matrix in compressed form: each row keeps its column range,
 * the common-line count L at its first column, and one bit per further column, 1 where L grows.
 * Fill computes a block from a zero row, FillFrom continues from a seed row, and both derive each
 * row from the one above with StepBandRow. CountOnes then records running totals, from which Cell
 * recovers a cost. Rows are indexed from m_first, and their bits share one buffer that
 * ReserveWords may replace.
 */
#include "linediff/BandMatrix.h"

#include "linediff/BitLcs.h"
#include "platform/HugePages.h"

#include <algorithm>
#include <bit>

namespace linediff {

namespace {

// Per row: first and last column, L at the first column, offset of the bits.
constexpr uint64_t kRowBytes = 4 + 4 + 4 + 8;
// Per word: the bits and the count of 1 bits before them in the row.
constexpr uint64_t kWordBytes = 8 + 4;

struct ReachSpans {
    BandReach reach;
    uint32_t W;
    uint32_t Start(uint32_t r) const { return reach.Start(r); }
    uint32_t End(uint32_t r) const { return reach.End(r, W); }
};

struct StoredSpans {
    RowSpans spans;
    uint32_t Start(uint32_t r) const { return spans.start[r]; }
    uint32_t End(uint32_t r) const { return spans.end[r]; }
};

} // namespace

void BandMatrix::Release() {
    m_first = 0;
    std::vector<uint32_t>().swap(m_rowStart);
    std::vector<uint32_t>().swap(m_rowEnd);
    std::vector<uint32_t>().swap(m_rowBase);
    std::vector<uint64_t>().swap(m_rowOffset);
    m_bits.reset();
    m_ones.reset();
    m_bitsCapacity = 0;
}

// Fill relies on the row 0 set up here, so Alloc must come first, with the same column count.
void BandMatrix::Alloc(uint32_t rows, uint32_t columns) {
    m_first = 0;
    m_rowStart.assign(size_t(rows) + 1, 0);
    m_rowEnd.assign(size_t(rows) + 1, 0);
    m_rowBase.assign(size_t(rows) + 1, 0);
    m_rowOffset.assign(size_t(rows) + 1, 0);
    m_rowEnd[0] = columns;
    // Row 0 holds 0, 1, 2 and so on: no common line, so no increment.
    ReserveWords(BandWords(columns));
    std::fill(m_bits.get(), m_bits.get() + BandWords(columns), 0);
    std::fill(m_ones.get(), m_ones.get() + BandWords(columns), 0);
}

void BandMatrix::Reserve(size_t rows, size_t words) {
    m_rowStart.reserve(rows);
    m_rowEnd.reserve(rows);
    m_rowBase.reserve(rows);
    m_rowOffset.reserve(rows);
    ReserveWords(words);
}

uint64_t BandMatrix::FillBytes(uint32_t H, uint32_t W, uint32_t F) {
    BandReach reach(H, W, F);
    uint64_t words = BandWords(W);
    for (uint32_t r = 1; r <= H; ++r) {
        words += BandWords(reach.End(r, W) - reach.Start(r));
    }
    return RowsBytes(uint64_t(H) + 1, words);
}

// For example, 100 rows with 200 words take 200 * 12 + 100 * 20 = 4400 bytes.
uint64_t BandMatrix::RowsBytes(uint64_t rows, uint64_t words) {
    return words * kWordBytes + rows * kRowBytes;
}

// Rows m_first + 1 to last, spans.Start(r) to spans.End(r) each; row m_first is set up
// already, its bits at offset 0.
template <typename Spans>
void BandMatrix::SetUpRows(const Spans& spans, uint32_t last, ColumnWindow window) {
    size_t rows = size_t(last - m_first) + 1;
    m_rowStart.resize(rows);
    m_rowEnd.resize(rows);
    m_rowBase.resize(rows);
    m_rowOffset.resize(rows);
    uint64_t words = BandWords(m_rowEnd[0] - m_rowStart[0]);
    for (size_t n = 1; n < rows; ++n) {
        uint32_t r = m_first + uint32_t(n);
        m_rowStart[n] = std::max(spans.Start(r), window.from);
        // Where span and window do not meet, the end is raised to the start: span 40 to 60 with
        // window 0 to 30 gives 40 to 40, one column and no bits, instead of a width that wraps
        // around.
        m_rowEnd[n] = std::max(m_rowStart[n], std::min(spans.End(r), window.last));
        m_rowOffset[n] = words;
        words += BandWords(m_rowEnd[n] - m_rowStart[n]);
    }
    ReserveWords(words);
}

// The old bits go first, so that a larger matrix never holds two copies.
void BandMatrix::ReserveWords(size_t words) {
    if (words <= m_bitsCapacity) {
        return;
    }
    m_bits.reset();
    m_ones.reset();
    // Stays 0 if an allocation below throws, so the capacity does not claim storage that is gone.
    m_bitsCapacity = 0;
    m_bits = std::make_unique_for_overwrite<uint64_t[]>(words);
    platform::AdviseHugePages(m_bits.get(), words * sizeof(uint64_t));
    m_ones = std::make_unique_for_overwrite<uint32_t[]>(words);
    m_bitsCapacity = words;
}

BandRow BandMatrix::Row(uint32_t r) {
    size_t n = r - m_first;
    return BandRow{m_rowStart[n], m_rowEnd[n], m_rowBase[n], m_bits.get() + m_rowOffset[n]};
}

void BandMatrix::Fill(const BandProblem& problem, uint32_t A, uint32_t B, uint32_t P, uint32_t Q,
                       uint32_t F) {
    uint32_t H = Q - P;
    uint32_t W = B - A;
    SetUpRows(ReachSpans{BandReach(H, W, F), W}, H, ColumnWindow{0, W});
    // SetUpRows may have replaced the buffer, so the zero bits of row 0 are written again.
    std::fill(m_bits.get(), m_bits.get() + BandWords(m_rowEnd[0]), 0);
    CountOnes(0);
    std::vector<uint64_t> match(BandWords(W) + 1);
    for (uint32_t r = 1; r <= H; ++r) {
        BandRow row = Row(r);
        StepBandRow(problem, A, problem.rows[P + r - 1], Row(r - 1), row, match.data());
        // row is a copy: its bits point into the matrix, but its base has to be stored back.
        m_rowBase[r] = row.base;
        CountOnes(r);
    }
}

void BandMatrix::FillFrom(const BandProblem& problem, uint32_t A, uint32_t P, RowSpans spans,
                           uint32_t first, const BandRow& seed, uint32_t last,
                           ColumnWindow window) {
    const uint32_t start = std::max(seed.start, window.from);
    const uint32_t end = std::max(start, std::min(seed.end, window.last));
    m_first = first;
    m_rowStart.assign(1, start);
    m_rowEnd.assign(1, end);
    // L at the new first column: a seed from column 10 cut to start at 30 adds the 1 bits of the
    // 20 columns passed over.
    m_rowBase.assign(1, seed.base + OnesBetween(seed.bits, 0, start - seed.start));
    m_rowOffset.assign(1, 0);
    SetUpRows(StoredSpans{spans}, last, window);
    // Copied after SetUpRows, which may free the old buffer, so the seed's bits must lie outside
    // this matrix's storage.
    CopyBits(seed.bits, start - seed.start, end - start, m_bits.get());
    CountOnes(first);
    uint32_t widest = 0;
    for (size_t n = 0; n < m_rowStart.size(); ++n) {
        widest = std::max(widest, m_rowEnd[n] - m_rowStart[n]);
    }
    std::vector<uint64_t> match(BandWords(widest) + 1);
    for (uint32_t r = first + 1; r <= last; ++r) {
        BandRow row = Row(r);
        StepBandRow(problem, A, problem.rows[P + r - 1], Row(r - 1), row, match.data());
        m_rowBase[r - first] = row.base;
        CountOnes(r);
    }
}

void BandMatrix::CountOnes(uint32_t r) {
    size_t n = r - m_first;
    const uint64_t* bits = m_bits.get() + m_rowOffset[n];
    uint32_t* ones = m_ones.get() + m_rowOffset[n];
    const size_t words = BandWords(m_rowEnd[n] - m_rowStart[n]);
    uint32_t before = 0;
    for (size_t w = 0; w < words; ++w) {
        // The total leaves out the word itself: words with 5 and 3 ones get 0 and 5.
        ones[w] = before;
        before += static_cast<uint32_t>(std::popcount(bits[w]));
    }
}

// L grows by the 1 bits from the row's first column up to column k.
uint32_t BandMatrix::Cell(uint32_t r, uint32_t k) const {
    size_t n = r - m_first;
    if (k < m_rowStart[n] || k > m_rowEnd[n]) {
        return kUnstored;
    }
    uint32_t common = m_rowBase[n];
    uint32_t bits = k - m_rowStart[n];
    if (bits > 0) {
        // Counting from bits - 1 keeps a full word together: 64 bits end in word 0, all of it
        // counted, while 70 bits take the running total at word 1 plus its low 6 bits.
        size_t w = m_rowOffset[n] + (bits - 1) / 64;
        common += m_ones[w] + std::popcount(m_bits[w] & LowBits((bits - 1) % 64 + 1));
    }
    // Each common line saves one deletion and one addition: r = 5 and k = 7 with 4 in common cost
    // 4.
    return r + k - 2 * common;
}

} // namespace linediff

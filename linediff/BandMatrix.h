#pragma once

#include "linediff/BandGeometry.h"
#include "linediff/BandRow.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace linediff {

// The columns of each row that a fill keeps: from `from` to `last`, both included.
struct ColumnWindow {
    uint32_t from = 0;
    uint32_t last = UINT32_MAX;
};

// Rows first to last of a banded edit-distance matrix. A cell's value is the count of
// added plus deleted lines, D(r, k) = r + k - 2 L(r, k), where L counts common lines.
// Each row keeps L at its first stored column and one increment bit per further column
// (neighbouring cells differ by exactly one), and per 64 columns the count of increments
// before them, so a cell costs 3/16 byte instead of 4 and is read in O(1).
class BandMatrix {
public:
    // Stands for a cell outside its row's span: larger than every stored value.
    static constexpr uint32_t kUnstored = UINT32_MAX;

    // Releases the matrix and sets up row 0 of one with the given rows and columns.
    void Alloc(uint32_t rows, uint32_t columns);
    void Release();
    // Fills rows 1 to Q - P for new positions P to Q against old positions A to B.
    void Fill(const BandProblem& problem, uint32_t A, uint32_t B, uint32_t P, uint32_t Q,
              uint32_t F);
    // Rows first + 1 to last of a band whose rows span the given columns (new positions
    // from P, old positions from A) from a copy of row first, every row cut to the columns
    // of window. A row that starts at the window's first column takes the cell above as
    // its band's first cell does: the cells right of it can only be larger than the band's.
    void FillFrom(const BandProblem& problem, uint32_t A, uint32_t P, RowSpans spans,
                  uint32_t first, const BandRow& seed, uint32_t last, ColumnWindow window);
    // Room for rows of this many words in all, so that a later fill needs no memory.
    void Reserve(size_t rows, size_t words);
    // The bytes that Alloc and Fill of H rows and W columns with width F hold.
    static uint64_t FillBytes(uint32_t H, uint32_t W, uint32_t F);
    // The bytes of rows that hold this many words in all.
    static uint64_t RowsBytes(uint64_t rows, uint64_t words);

    uint32_t FirstRow() const { return m_first; }
    uint32_t Cell(uint32_t r, uint32_t k) const;

private:
    template <typename Spans>
    void SetUpRows(const Spans& spans, uint32_t last, ColumnWindow window);
    void ReserveWords(size_t words);
    void CountOnes(uint32_t r);
    BandRow Row(uint32_t r);

    uint32_t m_first = 0;
    std::vector<uint32_t> m_rowStart;
    std::vector<uint32_t> m_rowEnd;
    std::vector<uint32_t> m_rowBase;
    std::vector<uint64_t> m_rowOffset;
    // Not a vector: rows are written before they are read, so nothing is zeroed.
    std::unique_ptr<uint64_t[]> m_bits;
    // Per word of m_bits, the 1 bits of its row before it: a cell costs O(1).
    std::unique_ptr<uint32_t[]> m_ones;
    size_t m_bitsCapacity = 0;
};

} // namespace linediff

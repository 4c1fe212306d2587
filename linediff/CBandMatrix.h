#pragma once

#include "CMatchIndex.h"

#include <cstdint>
#include <memory>
#include <vector>

// What a band fill compares: the ids of the rows (new lines) and, through an index, the
// ids of the columns (old lines), which start at columnOffset in the index's sequence.
struct BandProblem {
    const uint32_t* rows = nullptr;
    uint32_t rowCount = 0;
    const CMatchIndex* columns = nullptr;
    uint32_t columnOffset = 0;
    uint32_t columnCount = 0;
};

// The banded edit-distance matrix. A cell's value is the count of added plus deleted
// lines, D(r, k) = r + k - 2 L(r, k), where L counts common lines. Each row keeps L at
// its first stored column and one increment bit per further column (neighbouring cells
// differ by exactly one), so a cell costs 1/8 byte instead of 4.
class CBandMatrix {
public:
    // Stands for a cell outside its row's span: larger than every stored value.
    static constexpr uint32_t kUnstored = UINT32_MAX;

    // Releases the matrix and sets up row 0 of one with the given rows and columns.
    void Alloc(uint32_t rows, uint32_t columns);
    void Release();
    // Fills rows 1 to Q - P for new positions P to Q against old positions A to B.
    void Fill(const BandProblem& problem, uint32_t A, uint32_t B, uint32_t P, uint32_t Q,
              uint32_t F);
    // The bytes that Alloc and Fill of H rows and W columns with width F hold.
    static uint64_t FillBytes(uint32_t H, uint32_t W, uint32_t F);

    uint32_t RowStart(uint32_t r) const { return m_rowStart[r]; }
    uint32_t RowEnd(uint32_t r) const { return m_rowEnd[r]; }
    uint32_t Cell(uint32_t r, uint32_t k) const;
    // L at the row's first stored column, and the row's increment bits.
    uint32_t RowBase(uint32_t r) const { return m_rowBase[r]; }
    const uint64_t* RowBits(uint32_t r) const { return m_bits.get() + m_rowOffset[r]; }

private:
    void SetUpRows(uint32_t H, uint32_t W, uint32_t F);
    void ReserveWords(size_t words);
    void FillRow(const BandProblem& problem, uint32_t A, uint32_t r, uint32_t rowId,
                 std::vector<uint64_t>& match);

    std::vector<uint32_t> m_rowStart;
    std::vector<uint32_t> m_rowEnd;
    std::vector<uint32_t> m_rowBase;
    std::vector<uint64_t> m_rowOffset;
    // Not a vector: rows are written before they are read, so nothing is zeroed.
    std::unique_ptr<uint64_t[]> m_bits;
    size_t m_bitsCapacity = 0;
};

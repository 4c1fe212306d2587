#include "TraceBack.h"

#include "BitLcs.h"

#include <algorithm>

namespace {

// Cell values for a walk that moves one row or one column at a time: each of the two
// rows in use keeps a running count of its increments, so a step costs O(1).
class CCellReader {
public:
    explicit CCellReader(CBandRows& band) : m_band(band) {}

    // Makes rows r - 1 and r readable up to column k.
    void Reach(uint32_t r, uint32_t k) {
        if (m_matrix == nullptr || r - 1 < m_matrix->FirstRow()) {
            m_matrix = &m_band.RowsAround(r, k);
            m_cursors[0] = Cursor{};
            m_cursors[1] = Cursor{};
        }
    }

    uint32_t Cell(uint32_t r, uint32_t k) {
        uint32_t start = m_matrix->RowStart(r);
        if (k < start || k > m_matrix->RowEnd(r)) {
            return CBandMatrix::kUnstored;
        }
        Cursor& cursor = CursorFor(r);
        uint32_t bits = k - start;
        const uint64_t* row = m_matrix->RowBits(r);
        if (bits >= cursor.bits) {
            cursor.ones += OnesBetween(row, cursor.bits, bits);
        } else {
            cursor.ones -= OnesBetween(row, bits, cursor.bits);
        }
        cursor.bits = bits;
        return r + k - 2 * (m_matrix->RowBase(r) + cursor.ones);
    }

private:
    struct Cursor {
        uint32_t row = UINT32_MAX;
        uint32_t bits = 0;
        uint32_t ones = 0;
    };

    // The walk goes upwards, so the cursor of the lower row is the one to give up.
    Cursor& CursorFor(uint32_t r) {
        for (Cursor& cursor : m_cursors) {
            if (cursor.row == r) {
                return cursor;
            }
        }
        Cursor& spare = m_cursors[0].row > m_cursors[1].row ? m_cursors[0] : m_cursors[1];
        spare = Cursor{r, 0, 0};
        return spare;
    }

    CBandRows& m_band;
    const CBandMatrix* m_matrix = nullptr;
    Cursor m_cursors[2];
};

class CWholeMatrix final : public CBandRows {
public:
    CWholeMatrix(const CBandMatrix& matrix, uint32_t rows, uint32_t columns)
        : m_matrix(matrix), m_rows(rows), m_columns(columns) {}

    uint32_t Corner() const override { return m_matrix.Cell(m_rows, m_columns); }
    const CBandMatrix& RowsAround(uint32_t, uint32_t) override { return m_matrix; }

private:
    const CBandMatrix& m_matrix;
    uint32_t m_rows;
    uint32_t m_columns;
};

} // namespace

void TraceBackPath(CBandRows& band, uint32_t rows, uint32_t columns, std::vector<DiffStep>& path) {
    CCellReader reader(band);
    uint32_t D = band.Corner();
    path.clear();
    path.reserve((size_t(rows) + columns + D) / 2 + 1);
    uint32_t i = rows;
    uint32_t j = columns;
    int dir = 0;
    path.push_back({i, j});
    while (i != 0 || j != 0) {
        if (i > 0 && j > 0) {
            reader.Reach(i, j);
            uint32_t cur = reader.Cell(i, j);
            uint32_t diag = reader.Cell(i - 1, j - 1);
            uint32_t left = reader.Cell(i, j - 1);
            uint32_t up = reader.Cell(i - 1, j);
            if (cur == diag && diag < left && diag < up) {
                --i;
                --j;
                dir = 0;
            } else if (left == up) {
                dir > 0 ? --i : --j;
            } else if (left < up) {
                --j;
                dir = -1;
            } else {
                --i;
                dir = +1;
            }
        } else if (i > 0) {
            --i;
        } else {
            --j;
        }
        path.push_back({i, j});
    }
    std::reverse(path.begin(), path.end());
}

void TraceBackPath(const CBandMatrix& matrix, uint32_t rows, uint32_t columns,
                   std::vector<DiffStep>& path) {
    CWholeMatrix whole(matrix, rows, columns);
    TraceBackPath(whole, rows, columns, path);
}

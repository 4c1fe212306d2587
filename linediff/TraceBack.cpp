/*
 * Rebuilds an edit path by walking from the last cell of a filled band to (0, 0), collecting
 * positions and reversing them at the end. Away from the edges, each step compares the current
 * cell with its three neighbours, read through a reader that asks the band for other rows only
 * when the walk climbs above those it holds. A matrix held whole is wrapped as such a band, so
 * both overloads share one walk.
 */
#include "linediff/TraceBack.h"

#include <algorithm>

namespace linediff {

namespace {

// The cells of the rows that the walk is at, from the band's segments in turn.
class CCellReader {
public:
    explicit CCellReader(BandRows& band) : m_band(band) {}

    // Makes rows r - 1 and r readable up to column k.
    void Reach(uint32_t r, uint32_t k) {
        // The walk never goes back down, so only the upper row needs checking; r is at least 1
        // here, so r - 1 cannot wrap.
        if (m_matrix == nullptr || r - 1 < m_matrix->FirstRow()) {
            m_matrix = &m_band.RowsAround(r, k);
        }
    }

    uint32_t Cell(uint32_t r, uint32_t k) const { return m_matrix->Cell(r, k); }

private:
    BandRows& m_band;
    const BandMatrix* m_matrix = nullptr;
};

class CWholeMatrix final : public BandRows {
public:
    CWholeMatrix(const BandMatrix& matrix, uint32_t rows, uint32_t columns)
        : m_matrix(matrix), m_rows(rows), m_columns(columns) {}

    uint32_t Corner() const override { return m_matrix.Cell(m_rows, m_columns); }
    const BandMatrix& RowsAround(uint32_t, uint32_t) override { return m_matrix; }

private:
    const BandMatrix& m_matrix;
    uint32_t m_rows;
    uint32_t m_columns;
};

} // namespace

void TraceBackPath(BandRows& band, uint32_t rows, uint32_t columns, std::vector<DiffStep>& path) {
    CCellReader reader(band);
    uint32_t D = band.Corner();
    path.clear();
    // D changes and (rows + columns - D) / 2 matches, plus the starting point: 3 rows, 2 columns
    // and D = 1 give 4 entries.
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
                // A tie leaves dir as it is; at the start or right after a match dir is 0, so j
                // steps first.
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

void TraceBackPath(const BandMatrix& matrix, uint32_t rows, uint32_t columns,
                   std::vector<DiffStep>& path) {
    CWholeMatrix whole(matrix, rows, columns);
    TraceBackPath(whole, rows, columns, path);
}

} // namespace linediff

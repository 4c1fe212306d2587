#include "linediff/CheckpointBand.h"

#include "linediff/BitLcs.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace linediff {

namespace {

// Per kept row: L at the first column, offset of the bits; per row: first and last column.
constexpr uint64_t kCheckpointBytes = 4 + 8;
constexpr uint64_t kSpanBytes = 4 + 4;

// The widest row of a band: the rows below row 0 span at most below + above + 1 columns.
uint32_t WidestRow(const BandReach& reach, uint32_t W) {
    return static_cast<uint32_t>(std::min<uint64_t>(W, reach.below + reach.above + 1));
}

// The row being filled and the row above it, in two buffers in turn; the turn flips,
// nothing is copied.
class CRollingRows {
public:
    // Row 0: no common line, so no increment.
    CRollingRows(uint32_t start, uint32_t end) {
        m_words[1].assign(BandWords(end - start), 0);
        m_rows[1] = BandRow{start, end, 0, m_words[1].data()};
    }

    const BandRow& Above() const { return m_rows[m_turn ^ 1]; }

    // Row r over columns start to end, from the row above.
    BandRow& Step(const BandProblem& problem, uint32_t r, uint32_t start, uint32_t end) {
        const size_t words = BandWords(end - start);
        m_words[m_turn].resize(words);
        if (m_match.size() < words) {
            m_match.resize(words);
        }
        BandRow& row = m_rows[m_turn];
        row = BandRow{start, end, 0, m_words[m_turn].data()};
        StepBandRow(problem, 0, problem.rows[r - 1], Above(), row, m_match.data());
        return row;
    }

    // The row goes on to column end without a common line: beyond the row above, each
    // cell is its left neighbour's plus one.
    void Widen(uint32_t end) {
        BandRow& row = m_rows[m_turn];
        m_words[m_turn].resize(BandWords(end - row.start), 0);
        row.bits = m_words[m_turn].data();
        row.end = end;
    }

    // The row ends at column end; the increments after it are dropped.
    void Cut(uint32_t end) {
        BandRow& row = m_rows[m_turn];
        row.end = end;
        const uint32_t width = end - row.start;
        if (width % 64 != 0) {
            row.bits[width / 64] &= LowBits(width % 64);
        }
    }

    void Advance() { m_turn ^= 1; }

private:
    std::vector<uint64_t> m_words[2];
    std::vector<uint64_t> m_match;
    BandRow m_rows[2];
    int m_turn = 0;
};

// The cells of one row that a path of at most `most` changes can pass hold the row
// budget: the cell's count plus the floor of what follows stays within `most`. Every
// cell of such a path holds it with its least value, so a row needs only the columns
// from the first to the last cell that holds.
class CRowBudget {
public:
    CRowBudget(const ChangesAhead& ahead, uint32_t most) : m_ahead(ahead), m_most(most) {}

    bool Holds(uint32_t r, uint32_t k, uint32_t common) const {
        return uint64_t(r) + k - 2 * uint64_t(common) + m_ahead.From(r, k) <= m_most;
    }

    // The first column from row.start on that holds, or none past row.end.
    uint32_t First(uint32_t r, const BandRow& row) const {
        uint32_t common = row.base;
        for (uint32_t k = row.start;; ++k) {
            if (Holds(r, k, common)) {
                return k;
            }
            if (k == row.end) {
                return UINT32_MAX;
            }
            common += (row.bits[(k - row.start) / 64] >> ((k - row.start) % 64)) & 1;
        }
    }

    // The last column down to first that holds (first holds).
    uint32_t Last(uint32_t r, const BandRow& row, uint32_t first) const {
        uint32_t common = row.base + OnesBetween(row.bits, 0, row.end - row.start);
        uint32_t k = row.end;
        while (k > first && !Holds(r, k, common)) {
            --k;
            common -= (row.bits[(k - row.start) / 64] >> ((k - row.start) % 64)) & 1;
        }
        return k;
    }

    // From the last cell on, with no further common line, the last column up to W that
    // holds: the sum grows by 0 or 2 per column there.
    uint32_t Beyond(uint32_t r, const BandRow& row, uint32_t W) const {
        const uint32_t common = row.base + OnesBetween(row.bits, 0, row.end - row.start);
        uint32_t k = row.end;
        while (k < W && Holds(r, k + 1, common)) {
            ++k;
        }
        return k;
    }

private:
    const ChangesAhead& m_ahead;
    uint32_t m_most;
};

} // namespace

uint32_t CheckpointBand::SegmentRows(uint32_t H) {
    return std::max<uint32_t>(1, static_cast<uint32_t>(std::ceil(std::sqrt(double(H)))));
}

uint64_t CheckpointBand::FillBytes(uint32_t H, uint32_t W, uint32_t F) {
    BandReach reach(H, W, F);
    uint64_t k = SegmentRows(H);
    uint64_t rowWords = BandWords(WidestRow(reach, W));
    // Row 0 spans every column, in the checkpoints and in the first segment.
    uint64_t firstRowWords = BandWords(W);
    uint64_t checkpoints =
        (H + k - 1) / k * (rowWords * 8 + kCheckpointBytes) + firstRowWords * 8 + kCheckpointBytes;
    uint64_t spans = (uint64_t(H) + 1) * kSpanBytes;
    uint64_t rolling = 2 * rowWords * 8;
    uint64_t segment = BandMatrix::RowsBytes(k + 1, k * rowWords + firstRowWords);
    uint64_t match = (firstRowWords + 1) * 8;
    return checkpoints + spans + rolling + segment + match;
}

void CheckpointBand::Release() {
    std::vector<uint32_t>().swap(m_spanStart);
    std::vector<uint32_t>().swap(m_spanEnd);
    std::vector<uint32_t>().swap(m_base);
    std::vector<size_t>().swap(m_offset);
    std::vector<uint64_t>().swap(m_bits);
    m_segment.Release();
    m_rows = 0;
    m_columns = 0;
    m_segmentRows = 1;
}

void CheckpointBand::Alloc(uint32_t rows, uint32_t columns) {
    Release();
    m_rows = rows;
    m_columns = columns;
    m_segmentRows = SegmentRows(rows);
    m_spanStart.assign(1, 0);
    m_spanEnd.assign(1, columns);
    m_base.assign(1, 0);
    m_offset.assign(1, 0);
    // Row 0 holds 0, 1, 2 and so on: no common line, so no increment.
    m_bits.assign(BandWords(columns), 0);
}

// The rows that it gives are only read.
BandRow CheckpointBand::Checkpoint(uint32_t c) const {
    const uint32_t r = CheckpointRow(c);
    return BandRow{m_spanStart[r], m_spanEnd[r], m_base[c],
                   const_cast<uint64_t*>(m_bits.data()) + m_offset[c]};
}

// Row 0 is checkpoint 0, its bits all 0 over its span.
void CheckpointBand::Begin(const BandProblem& problem, uint32_t A, uint32_t P, uint32_t rows,
                            uint32_t columns) {
    m_problem = problem;
    m_A = A;
    m_P = P;
    m_rows = rows;
    m_columns = columns;
    m_segmentRows = SegmentRows(rows);
    m_spanStart.assign(size_t(rows) + 1, 0);
    m_spanEnd.assign(size_t(rows) + 1, columns);
    m_base.assign(1, 0);
    m_offset.assign(1, 0);
    m_bits.assign(BandWords(columns), 0);
}

void CheckpointBand::KeepCheckpoint(uint32_t r, const BandRow& row) {
    if (r == 0) {
        m_bits.resize(BandWords(row.end - row.start));
        return;
    }
    CheckForStop(m_stop);
    m_offset.push_back(m_bits.size());
    m_base.push_back(row.base);
    m_bits.insert(m_bits.end(), row.bits, row.bits + BandWords(row.end - row.start));
}

// The walk back fills one segment at a time: room for the largest, taken before the walk.
void CheckpointBand::ReserveSegment() {
    size_t widest = 0;
    for (uint32_t first = 0; first < m_rows; first += m_segmentRows) {
        size_t words = 0;
        for (uint32_t r = first; r <= std::min(first + m_segmentRows, m_rows); ++r) {
            words += BandWords(m_spanEnd[r] - m_spanStart[r]);
        }
        widest = std::max(widest, words);
    }
    m_segment.Reserve(size_t(m_segmentRows) + 1, widest);
}

// Every allocation of the fill and the walk back happens before the first row, so that a
// fill that the system cannot give memory for fails before it starts.
void CheckpointBand::Fill(const BandProblem& problem, uint32_t A, uint32_t B, uint32_t P,
                           uint32_t Q, uint32_t F) {
    Begin(problem, A, P, Q - P, B - A);
    const BandReach reach(m_rows, m_columns, F);
    size_t words = BandWords(m_columns);
    for (uint32_t r = 1; r <= m_rows; ++r) {
        m_spanStart[r] = reach.Start(r);
        m_spanEnd[r] = reach.End(r, m_columns);
    }
    for (uint32_t c = 1; c < CheckpointCount(); ++c) {
        words += BandWords(m_spanEnd[CheckpointRow(c)] - m_spanStart[CheckpointRow(c)]);
    }
    m_bits.reserve(words);
    m_offset.reserve(CheckpointCount());
    m_base.reserve(CheckpointCount());
    ReserveSegment();
    BandProblem shifted = problem;
    shifted.rows += P;
    shifted.columnOffset += A;
    CRollingRows rows(0, m_columns);
    for (uint32_t r = 1, checkpoint = m_segmentRows; r <= m_rows; ++r) {
        const BandRow& row = rows.Step(shifted, r, m_spanStart[r], m_spanEnd[r]);
        if (r == checkpoint || r == m_rows) {
            KeepCheckpoint(r, row);
            checkpoint += m_segmentRows;
        }
        rows.Advance();
    }
}

// A path of at most `most` changes enters row r from a cell of row r - 1 that holds the
// row budget, in the same column (an added line) or the one before (a common line), and
// goes on in row r by deleted lines. So row r needs the columns from the first cell that
// held in row r - 1 to one past the last, and beyond that only the cells that the last
// of them reaches by deleted lines while they hold. Leaving out the other cells can only
// raise the values of cells that no such path passes. The next row is then filled from
// this one cut after its last cell that holds, which is how the walk back fills it again.
bool CheckpointBand::FillWithin(const BandProblem& problem, const ChangesAhead& ahead,
                                 uint32_t most) {
    Begin(problem, 0, 0, problem.rowCount, problem.columnCount);
    const CRowBudget budget(ahead, most);
    if (!budget.Holds(0, 0, 0)) {
        return false;
    }
    m_spanEnd[0] = budget.Beyond(0, BandRow{}, m_columns);
    CRollingRows rows(0, m_spanEnd[0]);
    KeepCheckpoint(0, rows.Above());
    uint32_t first = 0;
    for (uint32_t r = 1, checkpoint = m_segmentRows; r <= m_rows; ++r) {
        const uint32_t end = std::min(m_columns, m_spanEnd[r - 1] + 1);
        BandRow& row = rows.Step(problem, r, first, end);
        first = budget.First(r, row);
        if (first == UINT32_MAX) {
            return false;
        }
        uint32_t last = budget.Last(r, row, first);
        if (last == end && end < m_columns) {
            last = budget.Beyond(r, row, m_columns);
            rows.Widen(last);
        }
        rows.Cut(last);
        m_spanStart[r] = row.start;
        m_spanEnd[r] = last;
        if (r == checkpoint || r == m_rows) {
            KeepCheckpoint(r, row);
            checkpoint += m_segmentRows;
        }
        rows.Advance();
    }
    if (m_spanEnd[m_rows] != m_columns) {
        return false;
    }
    ReserveSegment();
    return true;
}

uint32_t CheckpointBand::Corner() const {
    BandRow last = Checkpoint(CheckpointCount() - 1);
    uint32_t common = last.base + OnesBetween(last.bits, 0, last.end - last.start);
    return m_rows + m_columns - 2 * common;
}

const BandMatrix& CheckpointBand::RowsAround(uint32_t r, uint32_t k) {
    CheckForStop(m_stop);
    uint32_t s = (r - 1) / m_segmentRows;
    uint32_t first = s * m_segmentRows;
    uint32_t last = std::min(first + m_segmentRows, m_rows);
    m_segment.FillFrom(m_problem, m_A, m_P, RowSpans{m_spanStart.data(), m_spanEnd.data()}, first,
                       Checkpoint(s), last, ColumnWindow{WalkFrom(s, r, k), k});
    return m_segment;
}

// The walk back from (r, k) follows a path of least count to (r, k). Such a path leaves
// row first (checkpoint s) only at columns c where D(first, c) plus the least count from
// (first, c) to (r, k), at least the difference of the two distances, is at most D(r, k),
// and stays right of c below it. So do the paths that give its cells their values; every
// other cell the walk compares can only grow when the columns further left are left out,
// which changes no decision of the walk. Far left of the path that sum falls by at most
// 2 per column, so most words of the row are passed over whole.
uint32_t CheckpointBand::WalkFrom(uint32_t s, uint32_t r, uint32_t k) const {
    const BandRow top = Checkpoint(s);
    const BandRow bottom = Checkpoint(s + 1);
    if (r != CheckpointRow(s + 1) || k < bottom.start || k > bottom.end) {
        return top.start;
    }
    const uint32_t first = CheckpointRow(s);
    const uint64_t target =
        uint64_t(r) + k - 2 * uint64_t(bottom.base + OnesBetween(bottom.bits, 0, k - bottom.start));
    const uint32_t rows = r - first;
    auto sum = [&](uint32_t c, uint32_t common) {
        uint64_t along = k - c > rows ? k - c - rows : rows - (k - c);
        return uint64_t(first) + c - 2 * uint64_t(common) + along;
    };
    const uint32_t end = std::min(k, top.end);
    uint32_t common = top.base;
    for (uint32_t c = top.start; c <= end; c += 64) {
        const uint64_t word =
            c - top.start < top.end - top.start ? top.bits[(c - top.start) / 64] : 0;
        if (sum(c, common) <= target + 2 * 63) {
            for (uint32_t b = 0; b < 64 && c + b <= end; ++b) {
                if (sum(c + b, common + std::popcount(word & LowBits(b))) <= target) {
                    return c + b > top.start ? c + b - 1 : top.start;
                }
            }
        }
        common += std::popcount(word);
    }
    return top.start;
}

} // namespace linediff

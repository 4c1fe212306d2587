#include "linediff/CCheckpointBand.h"

#include "linediff/BitLcs.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

// Per kept row: first and last column, L at the first column, offset of the bits.
constexpr uint64_t kRowBytes = 4 + 4 + 4 + 8;

// The widest row of a band: the rows below row 0 span at most below + above + 1 columns.
uint32_t WidestRow(const BandReach& reach, uint32_t W) {
    return static_cast<uint32_t>(std::min<uint64_t>(W, reach.below + reach.above + 1));
}

} // namespace

uint32_t CCheckpointBand::SegmentRows(uint32_t H) {
    return std::max<uint32_t>(1, static_cast<uint32_t>(std::ceil(std::sqrt(double(H)))));
}

uint64_t CCheckpointBand::FillBytes(uint32_t H, uint32_t W, uint32_t F) {
    BandReach reach(H, W, F);
    uint64_t k = SegmentRows(H);
    uint64_t rowWords = BandWords(WidestRow(reach, W));
    // Row 0 spans every column, in the checkpoints and in the first segment.
    uint64_t firstRowWords = BandWords(W);
    uint64_t checkpoints =
        (H + k - 1) / k * (rowWords * 8 + kRowBytes) + firstRowWords * 8 + kRowBytes;
    uint64_t rolling = 2 * rowWords * 8;
    uint64_t segment = CBandMatrix::RowsBytes(k + 1, k * rowWords + firstRowWords);
    uint64_t match = (firstRowWords + 1) * 8;
    return checkpoints + rolling + segment + match;
}

void CCheckpointBand::Release() {
    std::vector<uint32_t>().swap(m_start);
    std::vector<uint32_t>().swap(m_end);
    std::vector<uint32_t>().swap(m_base);
    std::vector<size_t>().swap(m_offset);
    m_bits.reset();
    m_rolling.reset();
    m_segment.Release();
    m_rows = 0;
    m_columns = 0;
    m_segmentRows = 1;
}

void CCheckpointBand::Alloc(uint32_t rows, uint32_t columns) {
    Release();
    m_rows = rows;
    m_columns = columns;
    m_start.assign(1, 0);
    m_end.assign(1, columns);
    m_base.assign(1, 0);
    m_offset.assign(1, 0);
    // Row 0 holds 0, 1, 2 and so on: no common line, so no increment.
    m_bits = std::make_unique<uint64_t[]>(BandWords(columns));
}

BandRow CCheckpointBand::Checkpoint(uint32_t c) const {
    return BandRow{m_start[c], m_end[c], m_base[c], m_bits.get() + m_offset[c]};
}

// Every allocation of the fill and the walk back happens here, so that a fill that the
// system cannot give memory for fails before it starts.
void CCheckpointBand::SetUpCheckpoints(const BandReach& reach, size_t rollingWords) {
    uint32_t count = CheckpointCount();
    std::vector<uint32_t> start(count), end(count);
    std::vector<size_t> offset(count);
    size_t words = 0;
    for (uint32_t c = 0; c < count; ++c) {
        uint32_t r = CheckpointRow(c);
        start[c] = c == 0 ? 0 : reach.Start(r);
        end[c] = c == 0 ? m_columns : reach.End(r, m_columns);
        offset[c] = words;
        words += BandWords(end[c] - start[c]);
    }
    auto bits = std::make_unique_for_overwrite<uint64_t[]>(words);
    std::fill(bits.get(), bits.get() + BandWords(m_columns), 0);
    m_rolling = std::make_unique_for_overwrite<uint64_t[]>(2 * rollingWords);
    m_segment.Reserve(size_t(m_segmentRows) + 1,
                      size_t(m_segmentRows) * rollingWords + BandWords(m_columns));
    m_start = std::move(start);
    m_end = std::move(end);
    m_offset = std::move(offset);
    m_base.assign(count, 0);
    m_bits = std::move(bits);
}

void CCheckpointBand::Fill(const BandProblem& problem, uint32_t A, uint32_t B, uint32_t P,
                           uint32_t Q, uint32_t F) {
    m_problem = problem;
    m_A = A;
    m_P = P;
    m_rows = Q - P;
    m_columns = B - A;
    m_width = F;
    m_segmentRows = SegmentRows(m_rows);
    BandReach reach(m_rows, m_columns, F);
    SetUpCheckpoints(reach, BandWords(WidestRow(reach, m_columns)));
    FillCheckpoints(reach);
}

void CCheckpointBand::FillCheckpoints(const BandReach& reach) {
    size_t rollingWords = BandWords(WidestRow(reach, m_columns));
    std::vector<uint64_t> match(BandWords(m_columns) + 1);
    BandRow above = Checkpoint(0);
    for (uint32_t r = 1; r <= m_rows; ++r) {
        BandRow row{reach.Start(r), reach.End(r, m_columns), 0,
                    m_rolling.get() + (r % 2) * rollingWords};
        StepBandRow(m_problem, m_A, m_problem.rows[m_P + r - 1], above, row, match.data());
        if (r % m_segmentRows == 0 || r == m_rows) {
            uint32_t c = (r + m_segmentRows - 1) / m_segmentRows;
            std::memcpy(m_bits.get() + m_offset[c], row.bits,
                        BandWords(row.end - row.start) * sizeof(uint64_t));
            m_base[c] = row.base;
        }
        above = row;
    }
}

uint32_t CCheckpointBand::Corner() const {
    BandRow last = Checkpoint(CheckpointCount() - 1);
    uint32_t common = last.base + OnesBetween(last.bits, 0, last.end - last.start);
    return m_rows + m_columns - 2 * common;
}

const CBandMatrix& CCheckpointBand::RowsAround(uint32_t r, uint32_t k) {
    uint32_t s = (r - 1) / m_segmentRows;
    uint32_t first = s * m_segmentRows;
    uint32_t last = std::min(first + m_segmentRows, m_rows);
    BandReach reach(m_rows, m_columns, m_width);
    m_segment.FillFrom(m_problem, m_A, m_P, reach, m_columns, first, Checkpoint(s), last,
                       ColumnWindow{WalkFrom(s, r, k), k});
    return m_segment;
}

// The walk back from (r, k) follows a path of least count to (r, k). Such a path leaves
// row first (checkpoint s) only at columns c where D(first, c) plus the least count from
// (first, c) to (r, k), at least the difference of the two distances, is at most D(r, k),
// and stays right of c below it. So do the paths that give its cells their values; every
// other cell the walk compares can only grow when the columns further left are left out,
// which changes no decision of the walk. Far left of the path that sum falls by at most
// 2 per column, so most words of the row are passed over whole.
uint32_t CCheckpointBand::WalkFrom(uint32_t s, uint32_t r, uint32_t k) const {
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

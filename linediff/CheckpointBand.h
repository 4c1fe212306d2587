#pragma once

#include "linediff/BandGeometry.h"
#include "linediff/BandRow.h"
#include "linediff/BandMatrix.h"
#include "linediff/ChangesAhead.h"
#include "linediff/StopCheck.h"
#include "linediff/TraceBack.h"

#include <cstdint>
#include <vector>

namespace linediff {

// A band that keeps only every k-th row (and the last) while it is filled. The walk back
// asks for rows from the bottom up; each segment between two checkpoints is filled
// again from its upper checkpoint when the walk enters it, cut to the columns that the
// walk can reach from where it enters, so every decision it takes is the one over the
// whole band. With k about the square root of the row count, the checkpoints and one
// segment take about 2 sqrt(H) rows instead of H, for a second fill of a strip along the
// path.
//
// The band's rows span either the columns of a band of width F around the diagonals of
// both corners, or only the cells that a path of at most a given count of changes can
// pass (FillWithin): a tube along the paths, as narrow as the lines leave their choice.
class CheckpointBand final : public BandRows {
public:
    // The rows from one checkpoint to the next.
    static uint32_t SegmentRows(uint32_t H);
    // The bytes that Alloc and Fill of H rows and W columns with width F hold; FillWithin
    // with at most F changes holds no more.
    static uint64_t FillBytes(uint32_t H, uint32_t W, uint32_t F);

    // Releases the band and sets up row 0 of one with the given rows and columns.
    void Alloc(uint32_t rows, uint32_t columns);
    void Release();
    // Asked at every checkpoint row of a fill and at every segment of the walk back.
    void SetStopCheck(StopCheck* check) { m_stop = check; }
    // Fills rows 1 to Q - P for new positions P to Q against old positions A to B,
    // keeping the checkpoints only. The problem must outlive the walk back.
    void Fill(const BandProblem& problem, uint32_t A, uint32_t B, uint32_t P, uint32_t Q,
              uint32_t F);
    // Fills the whole problem (after Alloc with its rows and columns), each row only where
    // a path of at most `most` changes can pass, as `ahead` bounds what the rest of a path
    // costs. False when no such path exists.
    bool FillWithin(const BandProblem& problem, const ChangesAhead& ahead, uint32_t most);

    uint32_t Corner() const override;
    const BandMatrix& RowsAround(uint32_t r, uint32_t k) override;

private:
    class RowFiller;

    uint32_t CheckpointCount() const { return (m_rows + m_segmentRows - 1) / m_segmentRows + 1; }
    uint32_t CheckpointRow(uint32_t c) const { return std::min(c * m_segmentRows, m_rows); }
    void Begin(const BandProblem& problem, uint32_t A, uint32_t P, uint32_t rows, uint32_t columns);
    void KeepCheckpoint(uint32_t r, const BandRow& row);
    void ReserveSegment();
    BandRow Checkpoint(uint32_t c) const;
    // The first column of segment s that the walk back from (r, k) reads.
    uint32_t WalkFrom(uint32_t s, uint32_t r, uint32_t k) const;

    BandProblem m_problem;
    uint32_t m_A = 0;
    uint32_t m_P = 0;
    uint32_t m_rows = 0;
    uint32_t m_columns = 0;
    uint32_t m_segmentRows = 1;

    // Every row's first and last stored column.
    std::vector<uint32_t> m_spanStart;
    std::vector<uint32_t> m_spanEnd;
    // Checkpoint c is row min(c k, H); checkpoint 0 is row 0.
    std::vector<uint32_t> m_base;
    std::vector<size_t> m_offset;
    std::vector<uint64_t> m_bits;

    BandMatrix m_segment;
    StopCheck* m_stop = nullptr;
};

} // namespace linediff

/*
 * Walks from the top left corner through exactly filled blocks, leaving each at a cheap cell on
 * its last column or last row and adding up the costs. Lines left over when one file runs out
 * count in full. Two small files skip the walk: 100 and 120 lines give 220.
 */
#include "linediff/BandEstimate.h"

#include <algorithm>

namespace linediff {

uint32_t EstimateBandWidth(BandMatrix& matrix, const BandProblem& problem) {
    const uint32_t N = problem.rowCount;
    const uint32_t M = problem.columnCount;
    if (N < kWholeMatrixLines && M < kWholeMatrixLines) {
        return N + M;
    }
    uint32_t y = 0;
    uint32_t x = 0;
    uint32_t sum = 0;
    for (;;) {
        uint32_t y2 = std::min(y + kEstimateBlock, N);
        uint32_t x2 = std::min(x + kEstimateBlock, M);
        uint32_t h = y2 - y;
        uint32_t w = x2 - x;
        matrix.Alloc(h, w);
        matrix.Fill(problem, x, x2, y, y2, w + h);
        // Where the block's last column and last row stop falling towards the corner.
        uint32_t j = y2;
        while (j > y && matrix.Cell(j - y - 1, w) <= matrix.Cell(j - y, w)) {
            --j;
        }
        uint32_t u = x2;
        while (u > x && matrix.Cell(h, u - x - 1) <= matrix.Cell(h, u - x)) {
            --u;
        }
        uint32_t ev = matrix.Cell(j - y, w);
        uint32_t fv = matrix.Cell(h, u - x);
        // A tie leaves by the last row. Either way x or y reaches the block's far edge, so the
        // walk ends.
        if (ev < fv) {
            sum += ev;
            y = j;
            x = x2;
        } else {
            sum += fv;
            y = y2;
            x = u;
        }
        if (y >= N || x >= M) {
            return sum + (N - y) + (M - x);
        }
    }
}

} // namespace linediff

#pragma once

#include "linediff/BandMatrix.h"

namespace linediff {

// Files with fewer lines than this each are computed over the whole matrix.
constexpr uint32_t kWholeMatrixLines = 150;
// The estimate walks the matrix in blocks of at most this many lines of each file.
constexpr uint32_t kEstimateBlock = 100;

// The band width for a whole problem: the cost of a path through exact blocks, which
// bounds the least count of added plus deleted lines from above. The blocks use the
// given matrix's storage.
uint32_t EstimateBandWidth(BandMatrix& matrix, const BandProblem& problem);

} // namespace linediff

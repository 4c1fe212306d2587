#pragma once

#include "linediff/BandMatrix.h"
#include "linediff/DiffStep.h"

#include <vector>

namespace linediff {

// The rows of a filled band as the walk back asks for them, from the last row upwards.
class BandRows {
public:
    virtual ~BandRows() = default;
    // The cell of the last row and column: the count of changes of the path.
    virtual uint32_t Corner() const = 0;
    // A matrix that holds rows r - 1 and r (r >= 1) and maybe rows above, for the walk from
    // (r, k) until it leaves them: every cell of a path of least count to (r, k) with its
    // value, and no other cell with a value below the band's.
    virtual const BandMatrix& RowsAround(uint32_t r, uint32_t k) = 0;
};

// The edit path from (0, 0) to (rows, columns) of a filled band, walked back from the
// end; on equal alternatives the walk keeps the direction of its last decided move.
void TraceBackPath(BandRows& band, uint32_t rows, uint32_t columns, std::vector<DiffStep>& path);
// The same over a matrix that holds every row.
void TraceBackPath(const BandMatrix& matrix, uint32_t rows, uint32_t columns,
                   std::vector<DiffStep>& path);

} // namespace linediff

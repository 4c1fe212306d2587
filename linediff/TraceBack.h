#pragma once

#include "CBandMatrix.h"
#include "DiffStep.h"

#include <vector>

// The edit path from (0, 0) to (rows, columns) of a filled matrix, walked back from the
// end; on equal alternatives the walk keeps the direction of its last decided move.
void TraceBackPath(const CBandMatrix& matrix, uint32_t rows, uint32_t columns,
                   std::vector<DiffStep>& path);

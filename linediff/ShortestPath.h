#pragma once

#include "linediff/DiffStep.h"

#include <cstdint>
#include <span>
#include <vector>

namespace linediff {

// A shortest insert/delete path between two id sequences in little memory, for pairs
// where even the checkpoints of the band would not fit the matrix budget (see
// CLineDiff::kMatrixBudget). Within each block of changes the added lines come before
// the deleted ones.
void ShortestEditPath(std::span<const uint32_t> newIds, std::span<const uint32_t> oldIds,
                      uint32_t idCount, uint64_t budget, std::vector<DiffStep>& path);

// Bytes of a path between files of these lengths at most.
uint64_t PathBytes(uint32_t newCount, uint32_t oldCount);

} // namespace linediff

#pragma once

#include "linediff/DiffStep.h"
#include "linediff/StopCheck.h"

#include <cstdint>
#include <span>
#include <vector>

namespace linediff {

// A shortest insert/delete path between two id sequences in little memory, for pairs
// where even the checkpoints of the band would not fit the matrix budget (see
// CLineDiff::kMatrixBudget). Within each block of changes the added lines come before
// the deleted ones. The stop is asked before each part it splits the pair into.
void ShortestEditPath(std::span<const uint32_t> newIds, std::span<const uint32_t> oldIds,
                      uint32_t idCount, uint64_t budget, std::vector<DiffStep>& path,
                      StopCheck* stop = nullptr);

// Bytes of a path between files of these lengths at most.
uint64_t PathBytes(uint32_t newCount, uint32_t oldCount);

} // namespace linediff

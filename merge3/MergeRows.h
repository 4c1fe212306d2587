#pragma once

#include "merge3/BlockResult.h"
#include "merge3/ThreeWayMerge.h"

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace merge3 {

inline constexpr uint32_t kNoLine = std::numeric_limits<uint32_t>::max();

// One row of a merge shown in three columns: the new file, the merged file and the old
// file, each block's lines facing each other from its first row, room below the shorter
// columns. A line is kNoLine where a column has room.
struct MergeRow {
    uint32_t block;
    uint32_t newLine;
    uint32_t resultLine; // of the merge copy, or of the new file when resultFromNew
    bool resultFromNew;
    uint32_t oldLine;
};

// The rows of a merge with its conflicts resolved so (one for each, in their order).
std::vector<MergeRow> LayOutRows(const MergeResult& result,
                                 std::span<const Resolution> resolutions);

// The block of each conflict, in their order.
std::vector<uint32_t> ConflictBlocks(const MergeResult& result);

} // namespace merge3

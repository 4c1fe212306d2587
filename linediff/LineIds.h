#pragma once

#include "linediff/LineList.h"

#include <cstdint>
#include <vector>

namespace linediff {

// Both files' lines as integer ids: equal lines get the same id, so the difference
// compares integers. Bytes are compared only where two hashes are equal.
struct LineIds {
    std::vector<uint32_t> newIds;
    std::vector<uint32_t> oldIds;
    uint32_t idCount = 0;
};

// The ids of the lines from `from` on in each list, id i of a list for its line from + i.
LineIds InternLines(const LineList& newLines, const LineList& oldLines, uint32_t from = 0);

} // namespace linediff

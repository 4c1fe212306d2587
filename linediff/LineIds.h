#pragma once

#include "linediff/LineList.h"
#include "linediff/LineOptions.h"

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

// The new lines [from, newEnd) and the old lines [from, oldEnd).
struct LineRange {
    uint32_t from;
    uint32_t newEnd;
    uint32_t oldEnd;
};

// The ids of the lines of the range, id i of a list for its line from + i.
LineIds InternLines(const LineList& newLines, const LineList& oldLines, LineRange range);
// The same for the lines as the options compare them.
LineIds InternForms(const LineList& newLines, const LineList& oldLines, LineRange range,
                    const LineOptions& options);

} // namespace linediff

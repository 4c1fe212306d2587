#pragma once

#include "linediff/MatchIndex.h"

#include <cstddef>
#include <cstdint>

namespace linediff {

// What a band fill compares: the ids of the rows (new lines) and, through an index, the
// ids of the columns (old lines), which start at columnOffset in the index's sequence.
struct BandProblem {
    const uint32_t* rows = nullptr;
    uint32_t rowCount = 0;
    const MatchIndex* columns = nullptr;
    uint32_t columnOffset = 0;
    uint32_t columnCount = 0;
};

// One stored row of a band: its first and last column, the common-line count L at the
// first column, and one increment bit per further column (bit j: L grows from column
// start + j to start + j + 1).
struct BandRow {
    uint32_t start = 0;
    uint32_t end = 0;
    uint32_t base = 0;
    uint64_t* bits = nullptr;
};

inline size_t BandWords(uint32_t bits) {
    return (size_t(bits) + 63) / 64;
}

// Row r (new line P + r against old lines after A) from the row above: sets row.base and
// the bits of row's window, whose start and end the caller chose. match holds at least
// BandWords(row.end - row.start) words of scratch.
void StepBandRow(const BandProblem& problem, uint32_t A, uint32_t rowId, const BandRow& above,
                 BandRow& row, uint64_t* match);

} // namespace linediff

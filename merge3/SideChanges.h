#pragma once

#include "linediff/LineList.h"
#include "merge3/MergeBlock.h"

#include <vector>

namespace merge3 {

// One change that makes a side out of the old file: the old lines became the side's.
// Either span may be empty (lines put in, lines taken out), not both.
struct SideChange {
    LineSpan oldLines;
    LineSpan sideLines;

    bool operator==(const SideChange&) const = default;
};

// The changes from old to side, in the order of the files, each two of them apart by at
// least one common line: the line engine's exact alignment, with no ignore options. The
// lists are lent to the engine and come back as they were.
std::vector<SideChange> ChangesFromOld(linediff::LineList& side, linediff::LineList& old);

} // namespace merge3

#pragma once

#include <cstdint>

namespace merge3 {

// Lines of one file: from first (0-based), count of them.
struct LineSpan {
    uint32_t first = 0;
    uint32_t count = 0;

    uint32_t End() const { return first + count; }
    bool operator==(const LineSpan&) const = default;
};

// What a block of a three-way merge holds, and so which lines the merged file takes.
enum class BlockKind {
    Common,      // the same lines in all three files
    NewChange,   // the release changed these lines and the merge copy did not: new's lines
    MergeChange, // the merge copy changed them and the release did not: merge's lines
    SameChange,  // both changed them to the same lines: taken once
    Conflict,    // both changed overlapping or touching lines, each its own way
};

// One block of a merge: the lines of each file that it spans. The blocks of a merge
// follow one another in all three files at once, so they cover each file whole. Where a
// side did not change the block (Common, and the other side of a one-sided change), its
// lines are the old lines, byte for byte.
struct MergeBlock {
    BlockKind kind;
    LineSpan newLines;
    LineSpan oldLines;
    LineSpan mergeLines;

    bool operator==(const MergeBlock&) const = default;
};

} // namespace merge3

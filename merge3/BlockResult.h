#pragma once

#include "merge3/MergeBlock.h"

#include <array>
#include <cstdint>
#include <span>

namespace merge3 {

// What the merged file takes for a conflict.
enum class Resolution {
    Open,         // the conflict block, as --merge3 writes it
    New,          // the new side's lines
    Merge,        // the merge copy's lines
    NewThenMerge, // both, the new side's first
    MergeThenNew, // both, the merge copy's first
};

// Lines of the merged file: lines of the new file or of the merge copy.
struct ResultPiece {
    bool fromNew = false;
    LineSpan lines;
};

// The lines a block gives the merged file, in their order. An open conflict gives the
// merge copy's lines here, which is what the merge copy holds until the user decides;
// its text is the conflict block (MergedText).
struct BlockResult {
    std::array<ResultPiece, 2> pieces;
    uint32_t count = 0; // of pieces

    std::span<const ResultPiece> Pieces() const { return {pieces.data(), count}; }
    uint32_t LineCount() const;
};

BlockResult ResultOf(const MergeBlock& block, Resolution resolution = Resolution::Open);

} // namespace merge3

/*
 * Turns a merge block and its resolution into one or two ordered pieces of lines, and counts the
 * lines they give.
 */
#include "merge3/BlockResult.h"

namespace merge3 {

uint32_t BlockResult::LineCount() const {
    uint32_t lines = 0;
    for (const ResultPiece& piece : Pieces()) {
        lines += piece.lines.count;
    }
    return lines;
}

BlockResult ResultOf(const MergeBlock& block, Resolution resolution) {
    const ResultPiece fromNew{true, block.newLines};
    const ResultPiece fromMerge{false, block.mergeLines};
    if (block.kind == BlockKind::NewChange) {
        return {{fromNew}, 1};
    }
    // Only a conflict consults the resolution; other kinds ignore it.
    if (block.kind != BlockKind::Conflict) {
        return {{fromMerge}, 1};
    }
    switch (resolution) {
    case Resolution::New:
        return {{fromNew}, 1};
    case Resolution::NewThenMerge:
        return {{fromNew, fromMerge}, 2};
    case Resolution::MergeThenNew:
        return {{fromMerge, fromNew}, 2};
    // An open conflict yields the merge side, just as Merge does, until it is resolved otherwise.
    case Resolution::Open:
    case Resolution::Merge:
        break;
    }
    return {{fromMerge}, 1};
}

} // namespace merge3

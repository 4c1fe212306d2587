/*
 * Lays the blocks of a merge out as rows for three columns, walking the blocks and the resolutions
 * of their conflicts side by side.
 */
#include "merge3/MergeRows.h"

#include <algorithm>

namespace merge3 {

namespace {

uint32_t LineIn(LineSpan span, uint32_t row) {
    return row < span.count ? span.first + row : kNoLine;
}

} // namespace

std::vector<MergeRow> LayOutRows(const MergeResult& result,
                                 std::span<const Resolution> resolutions) {
    std::vector<MergeRow> rows;
    uint32_t conflict = 0;
    for (uint32_t b = 0; b < result.blocks.size(); ++b) {
        const MergeBlock& block = result.blocks[b];
        // Only a conflict uses up a resolution, so there must be one for each conflict, in block
        // order.
        const Resolution resolution =
            block.kind == BlockKind::Conflict ? resolutions[conflict++] : Resolution::Open;
        const BlockResult taken = ResultOf(block, resolution);
        // The tallest column sets the height: 3 new lines, 1 old and 2 taken give 3 rows, the last
        // with room in the old and result columns.
        const uint32_t height =
            std::max({block.newLines.count, block.oldLines.count, taken.LineCount()});
        uint32_t piece = 0;
        uint32_t inPiece = 0;
        for (uint32_t row = 0; row < height; ++row) {
            // A loop, as a piece may be empty: with pieces of 0 and 2 lines, row 0 already shows
            // the second piece's first line, and from row 2 on the result has no line.
            while (piece < taken.count && inPiece == taken.pieces[piece].lines.count) {
                ++piece;
                inPiece = 0;
            }
            const bool hasResult = piece < taken.count;
            rows.push_back({b, LineIn(block.newLines, row),
                            hasResult ? taken.pieces[piece].lines.first + inPiece : kNoLine,
                            hasResult && taken.pieces[piece].fromNew, LineIn(block.oldLines, row)});
            inPiece += hasResult ? 1 : 0;
        }
    }
    return rows;
}

std::vector<uint32_t> ConflictBlocks(const MergeResult& result) {
    std::vector<uint32_t> blocks;
    for (uint32_t b = 0; b < result.blocks.size(); ++b) {
        if (result.blocks[b].kind == BlockKind::Conflict) {
            blocks.push_back(b);
        }
    }
    return blocks;
}

} // namespace merge3

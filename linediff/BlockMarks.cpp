/*
 * Groups the runs of a line diff into blocks of change separated by common runs, and marks inside
 * one block the spans that differ between paired lines.
 */
#include "linediff/BlockMarks.h"

#include "linediff/LinePairing.h"

namespace linediff {

std::vector<ChangeBlock> ChangeBlocks(const std::vector<DiffRun>& runs) {
    std::vector<ChangeBlock> blocks;
    bool open = false;
    for (uint32_t r = 0; r < runs.size(); ++r) {
        const DiffRun& run = runs[r];
        if (run.kind == RunKind::Common) {
            open = false;
            continue;
        }
        if (!open) {
            blocks.push_back(ChangeBlock{r, 0, run.first, {0, 0}});
            open = true;
        }
        // Taken after the push_back, which may move the blocks in memory.
        ChangeBlock& block = blocks.back();
        ++block.runCount;
        // Deleted 2, added 3, deleted 1 in a row give one block: runCount 3, three lines on each
        // side.
        block.count[Index(SideOf(run.kind))] += run.count;
    }
    return blocks;
}

BlockMarks MarkBlock(std::span<const std::string_view> newLines,
                     std::span<const std::string_view> oldLines) {
    BlockMarks marks;
    marks.newMarks.resize(newLines.size());
    marks.oldMarks.resize(oldLines.size());
    const std::vector<uint32_t> partners = PairLines(newLines, oldLines);
    for (size_t i = 0; i < partners.size(); ++i) {
        if (partners[i] == kNoPartner) {
            continue;
        }
        if (auto found = MarkWords(newLines[i], oldLines[partners[i]])) {
            // partners is indexed by new line and holds old line indexes, so each side is stored
            // under its own index.
            marks.newMarks[i] = std::move(found->newSpans);
            marks.oldMarks[partners[i]] = std::move(found->oldSpans);
        }
    }
    return marks;
}

} // namespace linediff

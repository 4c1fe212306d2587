/*
 * Maps the rows of the two panes to file lines and back. The constructor turns the runs into
 * segments, one for a common run and one for a block of changes, that follow each other without
 * gaps from row 0. LineOf and RowOf find a segment by binary search, which relies on that order,
 * and add the offset within it.
 */
#include "ui/viewer/PaneRows.h"

#include "linediff/BlockMarks.h"

#include <algorithm>

using namespace linediff;

namespace viewer {

PaneRows::PaneRows(const std::vector<DiffRun>& runs) {
    const std::vector<ChangeBlock> blocks = ChangeBlocks(runs);
    auto block = blocks.begin();
    for (uint32_t r = 0; r < runs.size();) {
        const DiffRun& run = runs[r];
        Segment segment{m_rowCount, run.count, false, run.first, {run.count, run.count}};
        if (run.kind == RunKind::Common) {
            ++r;
        } else {
            // A block that the options leave out faces its other side unchanged.
            segment = {m_rowCount, std::max(block->count[0], block->count[1]), !run.ignored,
                       block->first, block->count};
            r += block->runCount;
            ++block;
        }
        m_segments.push_back(segment);
        m_rowCount += segment.rows;
    }
}

const PaneRows::Segment& PaneRows::SegmentOfRow(uint32_t row) const {
    const auto after =
        std::upper_bound(m_segments.begin(), m_segments.end(), row,
                         [](uint32_t r, const Segment& s) { return r < s.firstRow; });
    // The first segment starts at row 0, so the search never ends at the beginning unless there
    // are no segments; a row must not be asked for then.
    return *(after - 1);
}

std::optional<PaneRows::SideLine> PaneRows::LineOf(uint32_t row, LineSide side) const {
    const Segment& segment = SegmentOfRow(row);
    const uint32_t offset = row - segment.firstRow;
    if (offset >= segment.Count(side)) {
        return std::nullopt;
    }
    return SideLine{segment.First(side) + offset, segment.changed};
}

uint32_t PaneRows::RowOf(uint32_t line, LineSide side) const {
    // The last segment that starts at or before the line on that side and shows some of it.
    const auto first = [side](const Segment& s) { return s.First(side); };
    const auto count = [side](const Segment& s) { return s.Count(side); };
    auto after = std::upper_bound(m_segments.begin(), m_segments.end(), line,
                                  [&](uint32_t l, const Segment& s) { return l < first(s); });
    // A segment without lines on this side can start at the same line number but cannot show the
    // line.
    while (after != m_segments.begin() && count(*(after - 1)) == 0) {
        --after;
    }
    if (after == m_segments.begin()) {
        return 0;
    }
    const Segment& segment = *(after - 1);
    return segment.firstRow + std::min(line - first(segment), count(segment) - 1);
}

} // namespace viewer

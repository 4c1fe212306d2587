#pragma once

#include "linediff/DiffRuns.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace viewer {

// The rows of the two-column view, the same for both panes: a common run gives a row per
// line; a block of changes (the added and deleted runs between two common runs) gives as
// many rows as its longer side has lines, the new lines from its first row down on the
// left, the old lines on the right, and grey fillers below the shorter side. So an added
// run alone faces fillers of its height on the old side, a deleted run alone on the new.
class PaneRows {
public:
    PaneRows() = default;
    explicit PaneRows(const std::vector<linediff::DiffRun>& runs);

    uint32_t RowCount() const { return m_rowCount; }

    // What a row shows on one side: the file's line (0-based) and whether it is changed;
    // nothing for a filler.
    struct SideLine {
        uint32_t line;
        bool changed;
    };
    std::optional<SideLine> LineOf(uint32_t row, linediff::LineSide side) const;
    // The row that shows a line of one side.
    uint32_t RowOf(uint32_t line, linediff::LineSide side) const;

private:
    struct Segment {
        uint32_t firstRow;
        uint32_t rows;
        bool changed;
        std::array<uint32_t, linediff::kLineSides> first; // by side
        std::array<uint32_t, linediff::kLineSides> count;

        uint32_t First(linediff::LineSide side) const { return first[Index(side)]; }
        uint32_t Count(linediff::LineSide side) const { return count[Index(side)]; }
    };
    const Segment& SegmentOfRow(uint32_t row) const;

    std::vector<Segment> m_segments;
    uint32_t m_rowCount = 0;
};

} // namespace viewer

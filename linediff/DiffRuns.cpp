/*
 * Turns an edit path into runs of like lines and settles which of them count as changes. DiffRuns
 * builds the runs, IgnoreBlankBlocks may then flag some of them in place, and CountedChanges sums
 * the rest, so the flags must be set before the count is taken.
 */
#include "linediff/DiffRuns.h"

namespace linediff {

namespace {

RunKind StepKind(const DiffStep& prev, const DiffStep& step) {
    if (step.newPos != prev.newPos) {
        return step.oldPos != prev.oldPos ? RunKind::Common : RunKind::Added;
    }
    // A step that moves neither position would also land here, so the path must not repeat a
    // point.
    return RunKind::Deleted;
}

} // namespace

std::vector<DiffRun> DiffRuns(const std::vector<DiffStep>& path) {
    std::vector<DiffRun> runs;
    for (size_t n = 1; n < path.size(); ++n) {
        const DiffStep& prev = path[n - 1];
        const RunKind kind = StepKind(prev, path[n]);
        if (!runs.empty() && runs.back().kind == kind) {
            ++runs.back().count;
        } else {
            // A run starts at the point before its first step: the path (0, 0), (1, 1), (1, 2), as
            // new and old positions, gives Common at {0, 0}, then Deleted at {1, 1}.
            runs.push_back(DiffRun{kind, {prev.newPos, prev.oldPos}, 1});
        }
    }
    return runs;
}

namespace {

bool AllBlank(const DiffRun& run, const LineList& newLines, const LineList& oldLines,
              const LineOptions& options) {
    const LineSide side = SideOf(run.kind);
    const LineList& lines = side == LineSide::New ? newLines : oldLines;
    const uint32_t first = run.First(side);
    for (uint32_t i = first; i < first + run.count; ++i) {
        if (!IsBlankLine(lines, i, options)) {
            return false;
        }
    }
    return true;
}

} // namespace

void IgnoreBlankBlocks(std::vector<DiffRun>& runs, const LineList& newLines,
                       const LineList& oldLines, const LineOptions& options) {
    for (size_t first = 0; first < runs.size();) {
        if (runs[first].kind == RunKind::Common) {
            ++first;
            continue;
        }
        size_t end = first;
        bool blank = true;
        for (; end < runs.size() && runs[end].kind != RunKind::Common; ++end) {
            blank = blank && AllBlank(runs[end], newLines, oldLines, options);
        }
        for (; first < end; ++first) {
            // The verdict is shared by the block: one added line that is not blank keeps the blank
            // deleted lines beside it counted too.
            runs[first].ignored = blank;
        }
    }
}

uint64_t CountedChanges(const std::vector<DiffRun>& runs) {
    uint64_t changed = 0;
    for (const DiffRun& run : runs) {
        if (run.kind != RunKind::Common && !run.ignored) {
            changed += run.count;
        }
    }
    return changed;
}

} // namespace linediff

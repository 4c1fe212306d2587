#pragma once

#include "linediff/LineList.h"
#include "linediff/DiffRuns.h"
#include "linediff/LineColumns.h"
#include "linediff/DiffStep.h"
#include "linediff/TextSink.h"

#include <string>
#include <vector>

namespace linediff {

// The columns and the text of each line of a run, in order, to put(columns, line); the
// lines of a run that the options leave out read as unchanged ones. The
// numbers of a run go up by one a line, so its columns are counted up in place rather
// than formatted again: a million lines' columns cost more than their text.
template <typename Put>
void ForEachRunLine(const DiffRun& run, const LineList& newLines, const LineList& oldLines,
                    Put put) {
    LineColumns columns =
        LineColumns::Of(run, run.First(LineSide::New) + 1, run.First(LineSide::Old) + 1);
    const LineList& lines = run.kind == RunKind::Deleted ? oldLines : newLines;
    const uint32_t first = run.First(SideOf(run.kind));
    for (uint32_t offset = 0; offset < run.count; ++offset) {
        if (offset > 0 && !columns.CountUp()) {
            columns = LineColumns::Of(run, run.First(LineSide::New) + offset + 1,
                                      run.First(LineSide::Old) + offset + 1);
        }
        put(columns.View(), lines[first + offset]);
    }
}
// The lines of one run into a sink, the first of them behind marker (0 for none).
void RenderRun(const DiffRun& run, char marker, const LineList& newLines,
               const LineList& oldLines, TextSink& sink);
// The numbered listing of a file present on one side only, without leading line feed
// and without markers: " %5d ----- | %s\n" for the new side, " ----- %5d | %s\n" for
// the old side.
void RenderListingText(const LineList& lines, bool newSide, TextSink& sink);

} // namespace linediff

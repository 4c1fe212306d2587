/*
 * Turns runs and whole files into text lines for a sink, pairing each line's text with its number
 * columns.
 */
#include "linediff/DiffRender.h"

#include "linediff/LineColumns.h"

namespace linediff {

void RenderRun(const DiffRun& run, char marker, const LineList& newLines, const LineList& oldLines,
               TextSink& sink) {
    ForEachRunLine(run, newLines, oldLines, [&](std::string_view columns, std::string_view line) {
        sink.Line(marker, columns, line);
        // The marker belongs to the run's first line; later lines are sent with 0.
        marker = 0;
    });
}

void RenderListingText(const LineList& lines, bool newSide, TextSink& sink) {
    for (uint32_t i = 0; i < lines.Count(); ++i) {
        sink.Line(0, LineColumns::OfListing(newSide, i + 1).View(), lines[i]);
    }
}

} // namespace linediff

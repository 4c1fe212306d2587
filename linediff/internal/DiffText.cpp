#include "linediff/internal/DiffText.h"

#include "linediff/DiffRender.h"
#include "linediff/DiffRuns.h"
#include "platform/HugePages.h"

namespace linediff {

namespace {

char RunMarker(RunKind kind) {
    return kind == RunKind::Common ? 'a' : kind == RunKind::Added ? 'b' : 'c';
}

} // namespace

// The leading line feed is the caller's: a sink gets the lines only. Runs alternate in
// kind, so each run starts a new state; only common lines at the top are already in the
// starting state and carry no marker.
void RenderDiffText(const std::vector<DiffStep>& path, const LineList& newLines,
                    const LineList& oldLines, TextSink& sink) {
    const std::vector<DiffRun> runs = DiffRuns(path);
    for (size_t n = 0; n < runs.size(); ++n) {
        const DiffRun& run = runs[n];
        const char marker = n > 0 || run.kind != RunKind::Common ? RunMarker(run.kind) : 0;
        RenderRun(run, marker, newLines, oldLines, sink);
    }
}

void RenderDiffText(const std::vector<DiffStep>& path, const LineList& newLines,
                    const LineList& oldLines, std::string& text) {
    ByteCount count;
    RenderDiffText(path, newLines, oldLines, count);
    text.clear();
    platform::ReserveLarge(text, count.Bytes() + 1);
    text += '\n';
    StringSink sink(text);
    RenderDiffText(path, newLines, oldLines, sink);
}

std::string RenderListingText(const LineList& lines, bool newSide) {
    ByteCount count;
    RenderListingText(lines, newSide, count);
    std::string text;
    platform::ReserveLarge(text, count.Bytes());
    StringSink sink(text);
    RenderListingText(lines, newSide, sink);
    return text;
}

} // namespace linediff

#include "DiffRender.h"

#include "HugePages.h"

#include <charconv>

namespace {

// "%5d": right-aligned in five characters; more digits take more room.
void AppendNumber(std::string& text, uint32_t number) {
    char digits[16];
    auto result = std::to_chars(digits, digits + sizeof digits, number);
    size_t length = static_cast<size_t>(result.ptr - digits);
    if (length < 5) {
        text.append(5 - length, ' ');
    }
    text.append(digits, length);
}

char RunMarker(RunKind kind) {
    return kind == RunKind::Common ? 'a' : kind == RunKind::Added ? 'b' : 'c';
}

// The number columns of one line of a run, up to and with " | ", and the file's line.
std::string_view RunLine(std::string& columns, const DiffRun& run, uint32_t offset,
                         const CLineList& newLines, const CLineList& oldLines) {
    const uint32_t newIndex = run.firstNew + offset;
    const uint32_t oldIndex = run.firstOld + offset;
    columns.clear();
    if (run.kind == RunKind::Deleted) {
        columns += " <<<<< ";
        AppendNumber(columns, oldIndex + 1);
    } else {
        columns += ' ';
        AppendNumber(columns, newIndex + 1);
        if (run.kind == RunKind::Added) {
            columns += " >>>>>";
        } else {
            columns += ' ';
            AppendNumber(columns, oldIndex + 1);
        }
    }
    columns += " | ";
    return run.kind == RunKind::Deleted ? oldLines[oldIndex] : newLines[newIndex];
}

} // namespace

// The leading line feed is the caller's: a sink gets the lines only. Runs alternate in
// kind, so each run starts a new state; only common lines at the top are already in the
// starting state and carry no marker.
void RenderDiffText(const std::vector<DiffStep>& path, const CLineList& newLines,
                    const CLineList& oldLines, CTextSink& sink) {
    const std::vector<DiffRun> runs = DiffRuns(path);
    for (size_t n = 0; n < runs.size(); ++n) {
        const DiffRun& run = runs[n];
        const char marker = n > 0 || run.kind != RunKind::Common ? RunMarker(run.kind) : 0;
        RenderRun(run, marker, newLines, oldLines, sink);
    }
}

void RenderRun(const DiffRun& run, char marker, const CLineList& newLines,
               const CLineList& oldLines, CTextSink& sink) {
    std::string columns;
    for (uint32_t offset = 0; offset < run.count; ++offset) {
        const std::string_view line = RunLine(columns, run, offset, newLines, oldLines);
        sink.Line(marker, columns, line);
        marker = 0;
    }
}

void RenderDiffText(const std::vector<DiffStep>& path, const CLineList& newLines,
                    const CLineList& oldLines, std::string& text) {
    CByteCount count;
    RenderDiffText(path, newLines, oldLines, count);
    text.clear();
    platform::ReserveLarge(text, count.Bytes() + 1);
    text += '\n';
    CStringSink sink(text);
    RenderDiffText(path, newLines, oldLines, sink);
}

void RenderListingText(const CLineList& lines, bool newSide, CTextSink& sink) {
    std::string columns;
    for (uint32_t i = 0; i < lines.Count(); ++i) {
        columns = newSide ? " " : " ----- ";
        AppendNumber(columns, i + 1);
        if (newSide) {
            columns += " -----";
        }
        columns += " | ";
        sink.Line(0, columns, lines[i]);
    }
}

std::string RenderListingText(const CLineList& lines, bool newSide) {
    CByteCount count;
    RenderListingText(lines, newSide, count);
    std::string text;
    platform::ReserveLarge(text, count.Bytes());
    CStringSink sink(text);
    RenderListingText(lines, newSide, sink);
    return text;
}

#include "DiffRender.h"

#include "HugePages.h"

#include <charconv>

namespace {

enum class RunState { Common, Added, Deleted };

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

void EnterRun(std::string& text, RunState& state, RunState run, char marker) {
    if (state != run) {
        text += marker;
        state = run;
    }
}

} // namespace

// Each line's marker and number columns are put together first; the file's line goes to
// the sink as it is.
void RenderDiffText(const std::vector<DiffStep>& path, const CLineList& newLines,
                    const CLineList& oldLines, CTextSink& sink) {
    sink.Append("\n");
    std::string columns;
    RunState state = RunState::Common;
    for (size_t n = 1; n < path.size(); ++n) {
        const DiffStep& prev = path[n - 1];
        const DiffStep& p = path[n];
        columns.clear();
        std::string_view line;
        if (p.newPos == prev.newPos + 1 && p.oldPos == prev.oldPos + 1) {
            EnterRun(columns, state, RunState::Common, 'a');
            columns += ' ';
            AppendNumber(columns, p.newPos);
            columns += ' ';
            AppendNumber(columns, p.oldPos);
            line = newLines[p.newPos - 1];
        } else if (p.newPos == prev.newPos + 1) {
            EnterRun(columns, state, RunState::Added, 'b');
            columns += ' ';
            AppendNumber(columns, p.newPos);
            columns += " >>>>>";
            line = newLines[p.newPos - 1];
        } else {
            EnterRun(columns, state, RunState::Deleted, 'c');
            columns += " <<<<< ";
            AppendNumber(columns, p.oldPos);
            line = oldLines[p.oldPos - 1];
        }
        columns += " | ";
        sink.Append(columns);
        sink.Append(line);
        sink.Append("\n");
    }
}

void RenderDiffText(const std::vector<DiffStep>& path, const CLineList& newLines,
                    const CLineList& oldLines, std::string& text) {
    CByteCount count;
    RenderDiffText(path, newLines, oldLines, count);
    text.clear();
    platform::ReserveLarge(text, count.Bytes());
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
        sink.Append(columns);
        sink.Append(lines[i]);
        sink.Append("\n");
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

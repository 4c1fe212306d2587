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

char EnterRun(RunState& state, RunState run, char marker) {
    if (state == run) {
        return 0;
    }
    state = run;
    return marker;
}

} // namespace

// The leading line feed is the caller's: a sink gets the lines only.
void RenderDiffText(const std::vector<DiffStep>& path, const CLineList& newLines,
                    const CLineList& oldLines, CTextSink& sink) {
    std::string columns;
    RunState state = RunState::Common;
    for (size_t n = 1; n < path.size(); ++n) {
        const DiffStep& prev = path[n - 1];
        const DiffStep& p = path[n];
        columns.clear();
        char marker;
        std::string_view line;
        if (p.newPos == prev.newPos + 1 && p.oldPos == prev.oldPos + 1) {
            marker = EnterRun(state, RunState::Common, 'a');
            columns += ' ';
            AppendNumber(columns, p.newPos);
            columns += ' ';
            AppendNumber(columns, p.oldPos);
            line = newLines[p.newPos - 1];
        } else if (p.newPos == prev.newPos + 1) {
            marker = EnterRun(state, RunState::Added, 'b');
            columns += ' ';
            AppendNumber(columns, p.newPos);
            columns += " >>>>>";
            line = newLines[p.newPos - 1];
        } else {
            marker = EnterRun(state, RunState::Deleted, 'c');
            columns += " <<<<< ";
            AppendNumber(columns, p.oldPos);
            line = oldLines[p.oldPos - 1];
        }
        columns += " | ";
        sink.Line(marker, columns, line);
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

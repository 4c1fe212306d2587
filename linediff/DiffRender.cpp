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

void AppendFileLine(std::string& text, std::string_view line) {
    text += " | ";
    text += line;
}

size_t TextBytes(const CLineList& lines) {
    size_t bytes = 0;
    for (uint32_t i = 0; i < lines.Count(); ++i) {
        bytes += lines[i].size() + 16;
    }
    return bytes;
}

char RunMarker(RunKind kind) {
    return kind == RunKind::Common ? 'a' : kind == RunKind::Added ? 'b' : 'c';
}

} // namespace

void AppendRunLine(std::string& text, const DiffRun& run, uint32_t offset,
                   const CLineList& newLines, const CLineList& oldLines) {
    const uint32_t newIndex = run.firstNew + offset;
    const uint32_t oldIndex = run.firstOld + offset;
    switch (run.kind) {
    case RunKind::Common:
        text += ' ';
        AppendNumber(text, newIndex + 1);
        text += ' ';
        AppendNumber(text, oldIndex + 1);
        AppendFileLine(text, newLines[newIndex]);
        break;
    case RunKind::Added:
        text += ' ';
        AppendNumber(text, newIndex + 1);
        text += " >>>>>";
        AppendFileLine(text, newLines[newIndex]);
        break;
    case RunKind::Deleted:
        text += " <<<<< ";
        AppendNumber(text, oldIndex + 1);
        AppendFileLine(text, oldLines[oldIndex]);
        break;
    }
}

// Runs alternate in kind, so each run starts a new state; only common lines at the top
// are already in the starting state and carry no marker.
void RenderDiffText(const std::vector<DiffStep>& path, const CLineList& newLines,
                    const CLineList& oldLines, std::string& text) {
    text.assign(1, '\n');
    platform::ReserveLarge(text, TextBytes(newLines) + TextBytes(oldLines) + path.size() + 1);
    const std::vector<DiffRun> runs = DiffRuns(path);
    for (size_t n = 0; n < runs.size(); ++n) {
        const DiffRun& run = runs[n];
        if (n > 0 || run.kind != RunKind::Common) {
            text += RunMarker(run.kind);
        }
        for (uint32_t offset = 0; offset < run.count; ++offset) {
            AppendRunLine(text, run, offset, newLines, oldLines);
            text += '\n';
        }
    }
}

std::string RenderListingText(const CLineList& lines, bool newSide) {
    std::string text;
    platform::ReserveLarge(text, TextBytes(lines));
    for (uint32_t i = 0; i < lines.Count(); ++i) {
        text += newSide ? " " : " ----- ";
        AppendNumber(text, i + 1);
        if (newSide) {
            text += " -----";
        }
        AppendFileLine(text, lines[i]);
        text += '\n';
    }
    return text;
}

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

void AppendLine(std::string& text, std::string_view line) {
    text += " | ";
    text += line;
    text += '\n';
}

size_t TextBytes(const CLineList& lines) {
    size_t bytes = 0;
    for (uint32_t i = 0; i < lines.Count(); ++i) {
        bytes += lines[i].size() + 16;
    }
    return bytes;
}

void EnterRun(std::string& text, RunState& state, RunState run, char marker) {
    if (state != run) {
        text += marker;
        state = run;
    }
}

} // namespace

void RenderDiffText(const std::vector<DiffStep>& path, const CLineList& newLines,
                    const CLineList& oldLines, std::string& text) {
    text.assign(1, '\n');
    platform::ReserveLarge(text, TextBytes(newLines) + TextBytes(oldLines) + path.size() + 1);
    RunState state = RunState::Common;
    for (size_t n = 1; n < path.size(); ++n) {
        const DiffStep& prev = path[n - 1];
        const DiffStep& p = path[n];
        if (p.newPos == prev.newPos + 1 && p.oldPos == prev.oldPos + 1) {
            EnterRun(text, state, RunState::Common, 'a');
            text += ' ';
            AppendNumber(text, p.newPos);
            text += ' ';
            AppendNumber(text, p.oldPos);
            AppendLine(text, newLines[p.newPos - 1]);
        } else if (p.newPos == prev.newPos + 1) {
            EnterRun(text, state, RunState::Added, 'b');
            text += ' ';
            AppendNumber(text, p.newPos);
            text += " >>>>>";
            AppendLine(text, newLines[p.newPos - 1]);
        } else {
            EnterRun(text, state, RunState::Deleted, 'c');
            text += " <<<<< ";
            AppendNumber(text, p.oldPos);
            AppendLine(text, oldLines[p.oldPos - 1]);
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
        AppendLine(text, lines[i]);
    }
    return text;
}

#include "linediff/LineOptions.h"

#include <vector>

namespace {

// The white space of diff's C locale: space, tab, LF, VT, FF and CR.
bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

char FoldCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

void AppendComparedForm(std::string_view line, const LineOptions& options, std::string& out) {
    const bool fold = options.ignoreCase;
    if (options.ignoreAllSpace) {
        for (char c : line) {
            if (!IsSpace(c)) {
                out += fold ? FoldCase(c) : c;
            }
        }
        return;
    }
    if (!options.ignoreSpaceChange) {
        for (char c : line) {
            out += fold ? FoldCase(c) : c;
        }
        return;
    }
    // A run of white space inside the line stands for one space; one at its end for none.
    for (size_t i = 0; i < line.size();) {
        if (!IsSpace(line[i])) {
            out += fold ? FoldCase(line[i]) : line[i];
            ++i;
            continue;
        }
        while (i < line.size() && IsSpace(line[i])) {
            ++i;
        }
        if (i < line.size()) {
            out += ' ';
        }
    }
}

bool IsBlankLine(std::string_view line, const LineOptions& options) {
    if (options.ignoreAllSpace || options.ignoreSpaceChange) {
        for (char c : line) {
            if (!IsSpace(c)) {
                return false;
            }
        }
        return true;
    }
    return line.empty();
}

void ComparedForms(const CLineList& lines, const LineOptions& options, CLineList& forms) {
    std::string bytes;
    bytes.reserve(lines.Bytes().size());
    std::vector<size_t> lengths(lines.Count());
    for (uint32_t i = 0; i < lines.Count(); ++i) {
        const size_t before = bytes.size();
        AppendComparedForm(lines[i], options, bytes);
        lengths[i] = bytes.size() - before;
    }
    forms.AssignPacked(std::move(bytes), lengths);
}

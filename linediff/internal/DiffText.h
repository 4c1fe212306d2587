#pragma once

#include "linediff/DiffStep.h"
#include "linediff/LineList.h"
#include "linediff/TextSink.h"

#include <string>
#include <string_view>
#include <vector>

namespace linediff {

// The whole difference text with its run markers, as the tests compare it with the
// literal reference: a leading line feed, then one line per line of either file with 15
// columns of line numbers before it, and the run markers "a" (common lines again), "b"
// (added lines), "c" (deleted lines) after a line feed. The lines are those of
// DiffRuns(path), in its order.
// The lines of that text, without the leading line feed, into a sink.
void RenderDiffText(const std::vector<DiffStep>& path, const LineList& newLines,
                    const LineList& oldLines, TextSink& sink);
// The whole text into one string, sized once.
void RenderDiffText(const std::vector<DiffStep>& path, const LineList& newLines,
                    const LineList& oldLines, std::string& text);
// The numbered listing of a file present on one side only (RenderListingText) as one
// string.
std::string RenderListingText(const LineList& lines, bool newSide);

// Counts the bytes, so that a text can be sized before it is rendered.
class ByteCount final : public TextSink {
public:
    void Line(char marker, std::string_view columns, std::string_view line) override {
        m_bytes += (marker != 0) + columns.size() + line.size() + 1;
    }
    size_t Bytes() const { return m_bytes; }

private:
    size_t m_bytes = 0;
};

// The text itself: each marker right after a line feed, each line ended by one.
class StringSink final : public TextSink {
public:
    explicit StringSink(std::string& text) : m_text(text) {}
    void Line(char marker, std::string_view columns, std::string_view line) override {
        if (marker != 0) {
            m_text += marker;
        }
        m_text += columns;
        m_text += line;
        m_text += '\n';
    }

private:
    std::string& m_text;
};

} // namespace linediff

#include "DiffRender.h"

#include "HugePages.h"

#include <algorithm>
#include <charconv>

namespace {

// The columns before a file's line, written into a fixed buffer: two numbers of at most
// ten digits and the separators fit, and a line costs no string growth.
class CColumns {
public:
    void Put(std::string_view text) {
        std::copy(text.begin(), text.end(), m_bytes + m_size);
        m_size += text.size();
    }
    // "%5d": right-aligned in five characters; more digits take more room.
    void PutNumber(uint32_t number) {
        char digits[10];
        const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        for (size_t length = static_cast<size_t>(end - digits); length < 5; ++length) {
            m_bytes[m_size++] = ' ';
        }
        Put(std::string_view(digits, static_cast<size_t>(end - digits)));
    }
    std::string_view View() const { return std::string_view(m_bytes, m_size); }

private:
    char m_bytes[32];
    size_t m_size = 0;
};

char RunMarker(RunKind kind) {
    return kind == RunKind::Common ? 'a' : kind == RunKind::Added ? 'b' : 'c';
}

// The number columns of one line of a run, up to and with " | ", and the file's line.
std::string_view RunLine(CColumns& columns, const DiffRun& run, uint32_t offset,
                         const CLineList& newLines, const CLineList& oldLines) {
    const uint32_t newIndex = run.firstNew + offset;
    const uint32_t oldIndex = run.firstOld + offset;
    if (run.kind == RunKind::Deleted) {
        columns.Put(" <<<<< ");
        columns.PutNumber(oldIndex + 1);
    } else {
        columns.Put(" ");
        columns.PutNumber(newIndex + 1);
        if (run.kind == RunKind::Added) {
            columns.Put(" >>>>>");
        } else {
            columns.Put(" ");
            columns.PutNumber(oldIndex + 1);
        }
    }
    columns.Put(" | ");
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
    for (uint32_t offset = 0; offset < run.count; ++offset) {
        CColumns columns;
        const std::string_view line = RunLine(columns, run, offset, newLines, oldLines);
        sink.Line(marker, columns.View(), line);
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
    for (uint32_t i = 0; i < lines.Count(); ++i) {
        CColumns columns;
        columns.Put(newSide ? " " : " ----- ");
        columns.PutNumber(i + 1);
        if (newSide) {
            columns.Put(" -----");
        }
        columns.Put(" | ");
        sink.Line(0, columns.View(), lines[i]);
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

#include "merge3/MergedText.h"

namespace merge3 {

using linediff::LineList;

namespace {

// The line end of a line, empty when it has none.
std::string_view EndOf(std::string_view line) {
    if (!line.ends_with('\n')) {
        return {};
    }
    return line.ends_with("\r\n") ? "\r\n" : "\n";
}

// The line end of the markers of a conflict: that of the merge copy's line before it, else
// that of the first line of the block that has one, merge copy first; LF when none has.
std::string_view MarkerEnd(const MergeFiles& files, const MergeBlock& block) {
    if (block.mergeLines.first > 0) {
        return EndOf(files.mergeLines[block.mergeLines.first - 1]);
    }
    const std::pair<const LineList*, LineSpan> sides[] = {
        {&files.mergeLines, block.mergeLines},
        {&files.newLines, block.newLines},
        {&files.oldLines, block.oldLines},
    };
    for (const auto& [lines, span] : sides) {
        for (uint32_t i = span.first; i < span.End(); ++i) {
            if (std::string_view end = EndOf((*lines)[i]); !end.empty()) {
                return end;
            }
        }
    }
    return "\n";
}

class ConflictWriter {
public:
    ConflictWriter(const MergeFiles& files, const MergeLabels& labels,
                   const std::function<void(std::string_view)>& put)
        : m_files(files), m_labels(labels), m_put(put) {}

    void Write(const MergeBlock& block) {
        m_end = MarkerEnd(m_files, block);
        Marker("<<<<<<< ", m_labels.mergeLabel);
        Side(m_files.mergeLines, block.mergeLines);
        Marker("||||||| ", m_labels.oldLabel);
        Side(m_files.oldLines, block.oldLines);
        Marker("=======", {});
        Side(m_files.newLines, block.newLines);
        Marker(">>>>>>> ", m_labels.newLabel);
    }

private:
    // A labelled marker keeps its space also before an empty label, as git writes it.
    void Marker(std::string_view marker, std::string_view label) {
        m_put(marker);
        m_put(label);
        m_put(m_end);
    }

    void Side(const LineList& lines, LineSpan span) {
        const std::string_view bytes = SpanBytes(lines, span);
        m_put(bytes);
        if (!bytes.empty() && !bytes.ends_with('\n')) {
            m_put(m_end);
        }
    }

    const MergeFiles& m_files;
    const MergeLabels& m_labels;
    const std::function<void(std::string_view)>& m_put;
    std::string_view m_end;
};

} // namespace

void PutMergedText(const MergeFiles& files, const MergeResult& result, const MergeLabels& labels,
                   const std::function<void(std::string_view)>& putPiece,
                   std::span<const Resolution> resolutions) {
    // Empty pieces (no label, no lines) are not handed on: their views may point nowhere.
    const std::function<void(std::string_view)> put = [&](std::string_view piece) {
        if (!piece.empty()) {
            putPiece(piece);
        }
    };
    ConflictWriter conflicts(files, labels, put);
    uint32_t conflict = 0;
    for (const MergeBlock& block : result.blocks) {
        Resolution resolution = Resolution::Open;
        if (block.kind == BlockKind::Conflict) {
            resolution = conflict < resolutions.size() ? resolutions[conflict] : Resolution::Open;
            ++conflict;
            if (resolution == Resolution::Open) {
                conflicts.Write(block);
                continue;
            }
        }
        const BlockResult taken = ResultOf(block, resolution);
        std::string_view before;
        for (const ResultPiece& piece : taken.Pieces()) {
            const std::string_view bytes =
                SpanBytes(piece.fromNew ? files.newLines : files.mergeLines, piece.lines);
            if (!before.empty() && !before.ends_with('\n') && !bytes.empty()) {
                put(MarkerEnd(files, block));
            }
            put(bytes);
            before = bytes.empty() ? before : bytes;
        }
    }
}

std::string MergedText(const MergeFiles& files, const MergeResult& result,
                       const MergeLabels& labels, std::span<const Resolution> resolutions) {
    std::string text;
    PutMergedText(
        files, result, labels, [&](std::string_view piece) { text += piece; }, resolutions);
    return text;
}

} // namespace merge3

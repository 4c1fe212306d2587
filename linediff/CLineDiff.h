#pragma once

#include "CCheckpointBand.h"
#include "CLineList.h"
#include "CMatchIndex.h"
#include "DiffStep.h"
#include "TextSink.h"

#include <cstdint>
#include <string>
#include <vector>

// The line difference of two text files: a shortest insert/delete edit path through a
// banded edit-distance matrix, rendered as numbered text with run markers.
//
// Use: LoadFiles, and only when it returned true, BuildText; then Text().
// Stages, one file each: the lines (CLineList, LineHash, LineIds, CMatchIndex), the band
// (BandEstimate, BandRow, CBandMatrix, CCheckpointBand, ChangeBounds), TraceBack, the
// linear-space method (ShortestPath) and the text (DiffRender).
class CLineDiff {
public:
    // Bytes the band's checkpoints and the path may take. Where the estimate's band needs
    // more, a narrower band that still holds the least count gives the same text; where
    // that too needs more, a linear-space method finds a path with the same least count,
    // added lines before deleted ones within each block of changes. The checkpoints of
    // a band of width F over H rows take about sqrt(H) F / 4 bytes, so that starts only
    // at files of millions of lines with millions of changes (4,000,000 lines each and
    // 2,000,000 changes: about 1 GiB).
    static constexpr uint64_t kMatrixBudget = uint64_t(1) << 30;

    // False when either file cannot be opened; a failing old file leaves the new file's
    // lines loaded.
    bool LoadFiles(std::string newPath, std::string oldPath);
    bool LoadNewFile(const std::string& path);
    bool LoadOldFile(const std::string& path);
    // Takes the line lists as given.
    void SetLines(const std::vector<std::string>& newLines,
                  const std::vector<std::string>& oldLines);
    void SetMatrixBudget(uint64_t bytes) { m_matrixBudget = bytes; }

    void BuildText();
    // The text's lines into a sink instead, Text() staying empty: for a file or a pipe.
    void BuildText(CTextSink& sink);
    void Compute();
    uint32_t EstimateBand();
    void AllocMatrix(uint32_t rows, uint32_t columns);
    void FillBand(uint32_t firstOld, uint32_t endOld, uint32_t firstNew, uint32_t endNew,
                  uint32_t width);
    void TraceBack();

    uint32_t NewCount() const { return m_newCount; }
    uint32_t OldCount() const { return m_oldCount; }
    const CLineList& NewLines() const { return m_newLines; }
    const CLineList& OldLines() const { return m_oldLines; }
    const std::vector<DiffStep>& Path() const { return m_path; }
    const std::string& Text() const { return m_text; }

private:
    bool LoadList(const std::string& path, CLineList& lines, uint32_t& count);
    void PrepareLines();
    BandProblem Problem() const;
    bool FitsBudget(uint32_t width) const;
    bool FillNarrowerBand(uint32_t width);
    bool FillAndTraceBack(uint32_t width);

    CCheckpointBand m_band;
    uint32_t m_newCount = 0;
    uint32_t m_oldCount = 0;
    CLineList m_newLines;
    CLineList m_oldLines;
    std::vector<DiffStep> m_path;
    std::string m_text;
    uint64_t m_matrixBudget = kMatrixBudget;

    // The lines as ids, and where each id occurs among the old lines.
    bool m_prepared = false;
    std::vector<uint32_t> m_newIds;
    std::vector<uint32_t> m_oldIds;
    uint32_t m_idCount = 0;
    CMatchIndex m_oldIndex;
};

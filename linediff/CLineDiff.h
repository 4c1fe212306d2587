#pragma once

#include "linediff/ChangesAhead.h"
#include "linediff/CheckpointBand.h"
#include "linediff/LineList.h"
#include "linediff/MatchIndex.h"
#include "linediff/DiffRuns.h"
#include "linediff/DiffStep.h"
#include "linediff/LineOptions.h"
#include "linediff/StopCheck.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace linediff {

// The line difference of two text files: a shortest insert/delete edit path through a
// banded edit-distance matrix, as runs of common, added and deleted lines.
//
// Use: LoadNewFile and LoadOldFile (or SetLines), SetOptions, Compute, then Runs() over
// NewLines() and OldLines(); ReleaseWork once the runs are taken. The tests drive the
// stages one at a time through LineDiffStages (linediff/internal).
// Stages, one file each: the lines (LineList, LineHash, LineIds, MatchIndex), the band
// (BandEstimate, BandRow, BandMatrix, CheckpointBand, ChangeBounds, ChangesAhead),
// TraceBack, the linear-space method (ShortestPath) and the text (DiffRender).
class CLineDiff {
public:
    // Bytes the band's checkpoints and the path may take. Where the band of a count needs
    // more, the widest band within them gives the same text as long as it holds the least
    // count. Only where even the checkpoints of that band need more does a linear-space
    // method take over, which finds another path of the same count (added lines before
    // deleted ones within each block of changes): the rows would not fit at all, and the
    // text must still come. The checkpoints of a band of width F over H rows take about
    // 5/16 sqrt(H) F bytes, so that starts only past 2,000,000 lines on each side: at
    // 4,000,000 lines each with more than 1,600,000 changes, at 10,000,000 lines each with
    // more than 900,000.
    static constexpr uint64_t kMatrixBudget = uint64_t(1) << 30;

    // False when the file cannot be opened, or memory runs short while it is read, which
    // RanOutOfMemory then tells.
    bool LoadNewFile(const std::string& path);
    bool LoadOldFile(const std::string& path);
    // A side's bytes as read elsewhere (a stream that can be read only once). False when
    // its lines do not fit in memory.
    bool LoadNewBytes(std::string bytes);
    bool LoadOldBytes(std::string bytes);
    // A file read as UTF-16 text: its lines split anew at the line feeds of its units
    // (LineList::SplitUtf16), of the new file or the old one.
    void SplitAsUtf16(bool newSide, bool littleEndian);
    // Takes the line lists as given.
    void SetLines(const std::vector<std::string>& newLines,
                  const std::vector<std::string>& oldLines);
    // Exchanges the engine's line lists with the caller's: lists lent to the engine and
    // taken back the same way, no byte copied (the three-way merge aligns one list with
    // two others).
    void ExchangeLines(LineList& newLines, LineList& oldLines);
    // What counts as a difference between lines; none of it by default. Lines equal under
    // the options are common lines, shown with the new file's text.
    void SetOptions(const LineOptions& options);
    // Asked at the checkpoints of Compute (each stage, each checkpoint row of the band, each
    // segment of the walk back); when it asks for the stop, Compute ends by throwing
    // Stopped and the object is only fit to be destroyed.
    void SetStopCheck(StopCheck* check);

    // The shortest edit path of the lines loaded, under the options.
    void Compute();

    uint32_t NewCount() const { return m_newCount; }
    uint32_t OldCount() const { return m_oldCount; }
    const LineList& NewLines() const { return m_newLines; }
    const LineList& OldLines() const { return m_oldLines; }
    const LineList& Lines(LineSide side) const {
        return side == LineSide::New ? m_newLines : m_oldLines;
    }
    // Whether the two files read are byte for byte the same, as seen when the later of
    // them was read; false for lines that were given.
    bool SameBytes() const { return m_sameBytes; }
    bool RanOutOfMemory() const { return m_outOfMemory; }
    // The runs of the path, those that the options leave out marked as ignored.
    std::vector<DiffRun> Runs() const;
    // Frees what only the computation needs (ids, index, band, path) and keeps the lines,
    // for a caller that has taken the runs.
    void ReleaseWork();

private:
    friend class LineDiffStages;

    bool LoadList(const std::string& path, LineList& lines, uint32_t& count);
    bool LoadListBytes(std::string bytes, LineList& lines, uint32_t& count);
    void ComputePath();
    // The counts of lists that were given, and nothing known of them yet.
    void TakeNewLines();
    // The ids of the new lines [from, newEnd) and the old lines [from, oldEnd), or of all.
    void PrepareLines(uint32_t from, uint32_t newEnd, uint32_t oldEnd);
    void PrepareLines();
    // The ids of the lines [from, end) of one side.
    std::span<const uint32_t> MiddleIds(const std::vector<uint32_t>& ids, uint32_t from,
                                        uint32_t end) const;
    uint32_t CommonFirstLines();
    uint32_t CommonLastLines(uint32_t same);
    bool FillMiddle(std::span<const uint32_t> rows, std::span<const uint32_t> columns,
                    uint32_t skip);
    bool FitsBudget(uint32_t H, uint32_t W, uint32_t width) const;
    uint32_t WidestWithinBudget(uint32_t H, uint32_t W, uint32_t width) const;
    bool FillWithinAndTraceBack(const BandProblem& problem, const ChangesAhead& ahead,
                                uint32_t most);

    CheckpointBand m_band;
    uint32_t m_newCount = 0;
    uint32_t m_oldCount = 0;
    LineList m_newLines;
    LineList m_oldLines;
    std::vector<DiffStep> m_path;
    uint64_t m_matrixBudget = kMatrixBudget;
    LineOptions m_options;
    StopCheck* m_stop = nullptr;
    bool m_sameBytes = false;
    bool m_outOfMemory = false;

    // Lines from m_idsFrom on as ids, and where each id occurs among those old lines.
    bool m_prepared = false;
    uint32_t m_idsFrom = 0;
    std::vector<uint32_t> m_newIds;
    std::vector<uint32_t> m_oldIds;
    uint32_t m_idCount = 0;
    MatchIndex m_oldIndex;
};

} // namespace linediff

/*
 * Runs the line engine either whole, from loaded files to rendered text, or one stage at a time on
 * the state inherited from CLineDiff.
 */
#include "linediff/internal/LineDiffStages.h"

#include "linediff/BandEstimate.h"
#include "linediff/TraceBack.h"
#include "linediff/internal/DiffText.h"

namespace linediff {

bool LineDiffStages::LoadFiles(const std::string& newPath, const std::string& oldPath) {
    return LoadNewFile(newPath) && LoadOldFile(oldPath);
}

void LineDiffStages::BuildText() {
    Compute();
    RenderDiffText(m_path, m_newLines, m_oldLines, m_text);
}

void LineDiffStages::BuildText(TextSink& sink) {
    Compute();
    RenderDiffText(m_path, m_newLines, m_oldLines, sink);
}

// The whole of both lists as one problem, for the stages as the tests drive them.
BandProblem LineDiffStages::Problem() const {
    return BandProblem{m_newIds.data(), m_newCount, &m_oldIndex, 0, m_oldCount};
}

uint32_t LineDiffStages::EstimateBand() {
    PrepareLines();
    // A scratch matrix for the estimate alone, so m_band keeps what AllocMatrix and FillBand put
    // there.
    BandMatrix blocks;
    return EstimateBandWidth(blocks, Problem());
}

void LineDiffStages::AllocMatrix(uint32_t rows, uint32_t columns) {
    m_band.Alloc(rows, columns);
}

void LineDiffStages::FillBand(uint32_t firstOld, uint32_t endOld, uint32_t firstNew,
                              uint32_t endNew, uint32_t width) {
    // Must come before Problem(), which captures the id pointer and both line counts as they
    // stand.
    PrepareLines();
    m_band.Fill(Problem(), firstOld, endOld, firstNew, endNew, width);
}

void LineDiffStages::TraceBack() {
    // The walk starts at the corner (new count, old count), so m_band must already be filled that
    // far.
    TraceBackPath(m_band, m_newCount, m_oldCount, m_path);
}

} // namespace linediff

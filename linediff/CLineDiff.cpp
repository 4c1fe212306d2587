#include "linediff/CLineDiff.h"

#include "linediff/BandEstimate.h"
#include "linediff/ChangeBounds.h"
#include "linediff/DiffRender.h"
#include "linediff/LineIds.h"
#include "linediff/ShortestPath.h"
#include "linediff/TraceBack.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <new>

bool CLineDiff::LoadFiles(std::string newPath, std::string oldPath) {
    return LoadNewFile(newPath) && LoadOldFile(oldPath);
}

bool CLineDiff::LoadNewFile(const std::string& path) {
    return LoadList(path, m_newLines, m_newCount);
}

bool CLineDiff::LoadOldFile(const std::string& path) {
    return LoadList(path, m_oldLines, m_oldCount);
}

// A file too large for memory counts as one that cannot be read.
bool CLineDiff::LoadList(const std::string& path, CLineList& lines, uint32_t& count) {
    try {
        std::string bytes;
        if (!platform::ReadPresentFile(path, bytes)) {
            return false;
        }
        lines.Load(std::move(bytes));
    } catch (const std::bad_alloc&) {
        lines.Clear();
        count = 0;
        return false;
    }
    count = lines.Count();
    m_prepared = false;
    return true;
}

void CLineDiff::SetLines(const std::vector<std::string>& newLines,
                         const std::vector<std::string>& oldLines) {
    m_newLines.Assign(newLines);
    m_oldLines.Assign(oldLines);
    m_newCount = m_newLines.Count();
    m_oldCount = m_oldLines.Count();
    m_prepared = false;
}

void CLineDiff::SetOptions(const LineOptions& options) {
    m_options = options;
    m_prepared = false;
}

// With options the ids come from the lines as the options compare them; the rest of the
// engine only ever sees ids.
void CLineDiff::PrepareLines() {
    if (m_prepared) {
        return;
    }
    LineIds ids;
    if (m_options.RewritesLines()) {
        CLineList newForms;
        CLineList oldForms;
        ComparedForms(m_newLines, m_options, newForms);
        ComparedForms(m_oldLines, m_options, oldForms);
        ids = InternLines(newForms, oldForms);
    } else {
        ids = InternLines(m_newLines, m_oldLines);
    }
    m_newIds = std::move(ids.newIds);
    m_oldIds = std::move(ids.oldIds);
    m_idCount = ids.idCount;
    m_oldIndex.Build(m_oldIds.data(), m_oldCount, m_idCount);
    m_prepared = true;
}

BandProblem CLineDiff::Problem() const {
    return BandProblem{m_newIds.data(), m_newCount, &m_oldIndex, 0, m_oldCount};
}

std::vector<DiffRun> CLineDiff::Runs() const {
    std::vector<DiffRun> runs = DiffRuns(m_path);
    if (m_options.ignoreBlankLines) {
        IgnoreBlankBlocks(runs, m_newLines, m_oldLines, m_options);
    }
    return runs;
}

void CLineDiff::BuildText() {
    Compute();
    RenderDiffText(m_path, m_newLines, m_oldLines, m_text);
}

void CLineDiff::BuildText(CTextSink& sink) {
    Compute();
    RenderDiffText(m_path, m_newLines, m_oldLines, sink);
}

// Every band at least as wide as the least count of changes gives the same text: the
// walk back visits only cells on shortest paths, which lie inside such a band with a
// margin of one cell, and every other cell it compares can only grow when the band
// narrows, which changes no decision of the walk. The estimate often is twice the least
// count, and the time goes with the width, so a narrower band is tried first; where the
// estimate's band exceeds the budget, the widest band within it may still hold the least
// count.
void CLineDiff::Compute() {
    uint32_t width = EstimateBand();
    width = WidestWithinBudget(std::min(width, ChangesBound(m_newIds, m_oldIds)));
    if (FillNarrowerBand(width) || (FitsBudget(width) && FillAndTraceBack(width))) {
        return;
    }
    m_band.Release();
    ShortestEditPath(m_newIds, m_oldIds, m_idCount, m_matrixBudget, m_path);
}

bool CLineDiff::FitsBudget(uint32_t width) const {
    return CCheckpointBand::FillBytes(m_newCount, m_oldCount, width) +
               PathBytes(m_newCount, m_oldCount) <=
           m_matrixBudget;
}

// The bytes grow with the width: the widest of at most width that fits, or 0.
uint32_t CLineDiff::WidestWithinBudget(uint32_t width) const {
    if (FitsBudget(width)) {
        return width;
    }
    uint32_t fits = 0;
    uint32_t tooWide = width;
    while (tooWide - fits > 1) {
        uint32_t middle = fits + (tooWide - fits) / 2;
        (FitsBudget(middle) ? fits : tooWide) = middle;
    }
    return fits;
}

// Ukkonen's doubling from the least count that the lines allow: a fill whose corner is at
// most its width holds the least count. The given width fits the budget (or is 0), and
// only widths well below it are worth a try: the failed tries cost at most 1.5 fills of it.
bool CLineDiff::FillNarrowerBand(uint32_t width) {
    uint32_t floor = ChangesFloor(m_newIds, m_oldIds, m_idCount);
    for (uint64_t extra = std::max<uint64_t>(kFirstBandExtra, floor / 2);; extra *= 2) {
        uint64_t narrower = floor + extra;
        if (narrower >= uint64_t(width) * 3 / 4) {
            return false;
        }
        if (FillAndTraceBack(static_cast<uint32_t>(narrower))) {
            return true;
        }
    }
}

// False, without a path, when the band turned out too narrow for the least count or the
// system could not give the memory that the budget allows.
bool CLineDiff::FillAndTraceBack(uint32_t width) {
    try {
        AllocMatrix(m_newCount, m_oldCount);
        FillBand(0, m_oldCount, 0, m_newCount, width);
    } catch (const std::bad_alloc&) {
        m_band.Release();
        return false;
    }
    if (m_band.Corner() > width) {
        return false;
    }
    TraceBack();
    return true;
}

uint32_t CLineDiff::EstimateBand() {
    PrepareLines();
    CBandMatrix blocks;
    return EstimateBandWidth(blocks, Problem());
}

void CLineDiff::AllocMatrix(uint32_t rows, uint32_t columns) {
    m_band.Alloc(rows, columns);
}

void CLineDiff::FillBand(uint32_t firstOld, uint32_t endOld, uint32_t firstNew, uint32_t endNew,
                         uint32_t width) {
    PrepareLines();
    m_band.Fill(Problem(), firstOld, endOld, firstNew, endNew, width);
}

void CLineDiff::TraceBack() {
    TraceBackPath(m_band, m_newCount, m_oldCount, m_path);
}

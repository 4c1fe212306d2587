#include "CLineDiff.h"

#include "BandEstimate.h"
#include "DiffRender.h"
#include "LineIds.h"
#include "ShortestPath.h"
#include "TextFile.h"
#include "TraceBack.h"

bool CLineDiff::LoadFiles(std::string newPath, std::string oldPath) {
    return LoadNewFile(newPath) && LoadOldFile(oldPath);
}

bool CLineDiff::LoadNewFile(const std::string& path) {
    return LoadList(path, m_newLines, m_newCount);
}

bool CLineDiff::LoadOldFile(const std::string& path) {
    return LoadList(path, m_oldLines, m_oldCount);
}

bool CLineDiff::LoadList(const std::string& path, CLineList& lines, uint32_t& count) {
    std::string bytes;
    if (!platform::ReadPresentFile(path, bytes)) {
        return false;
    }
    lines.Load(std::move(bytes));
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

void CLineDiff::PrepareLines() {
    if (m_prepared) {
        return;
    }
    LineIds ids = InternLines(m_newLines, m_oldLines);
    m_newIds = std::move(ids.newIds);
    m_oldIds = std::move(ids.oldIds);
    m_idCount = ids.idCount;
    m_oldIndex.Build(m_oldIds.data(), m_oldCount, m_idCount);
    m_prepared = true;
}

BandProblem CLineDiff::Problem() const {
    return BandProblem{m_newIds.data(), m_newCount, &m_oldIndex, 0, m_oldCount};
}

void CLineDiff::BuildText() {
    Compute();
    RenderDiffText(m_path, m_newLines, m_oldLines, m_text);
}

void CLineDiff::Compute() {
    uint32_t width = EstimateBand();
    uint64_t bytes =
        CBandMatrix::FillBytes(m_newCount, m_oldCount, width) + PathBytes(m_newCount, m_oldCount);
    if (bytes <= m_matrixBudget) {
        AllocMatrix(m_newCount, m_oldCount);
        FillBand(0, m_oldCount, 0, m_newCount, width);
        TraceBack();
        return;
    }
    m_matrix.Release();
    ShortestEditPath(m_newIds, m_oldIds, m_idCount, m_matrixBudget, m_path);
}

uint32_t CLineDiff::EstimateBand() {
    PrepareLines();
    return EstimateBandWidth(m_matrix, Problem());
}

void CLineDiff::AllocMatrix(uint32_t rows, uint32_t columns) {
    m_matrix.Alloc(rows, columns);
}

void CLineDiff::FillBand(uint32_t firstOld, uint32_t endOld, uint32_t firstNew, uint32_t endNew,
                         uint32_t width) {
    PrepareLines();
    m_matrix.Fill(Problem(), firstOld, endOld, firstNew, endNew, width);
}

void CLineDiff::TraceBack() {
    TraceBackPath(m_matrix, m_newCount, m_oldCount, m_path);
}

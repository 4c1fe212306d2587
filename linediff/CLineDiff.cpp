#include "linediff/CLineDiff.h"

#include "linediff/ChangesAhead.h"
#include "linediff/CommonBytes.h"
#include "linediff/ChangeBounds.h"
#include "linediff/CommonEnd.h"
#include "linediff/LineIds.h"
#include "linediff/ShortestPath.h"
#include "linediff/TraceBack.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <new>
#include <span>

namespace linediff {

bool CLineDiff::LoadNewFile(const std::string& path) {
    return LoadList(path, m_newLines, m_newCount);
}

bool CLineDiff::LoadOldFile(const std::string& path) {
    return LoadList(path, m_oldLines, m_oldCount);
}

bool CLineDiff::LoadNewBytes(std::string bytes) {
    return LoadListBytes(std::move(bytes), m_newLines, m_newCount);
}

bool CLineDiff::LoadOldBytes(std::string bytes) {
    return LoadListBytes(std::move(bytes), m_oldLines, m_oldCount);
}

// A file too large for memory counts as one that cannot be read; the null device is an
// empty file.
bool CLineDiff::LoadList(const std::string& path, LineList& lines, uint32_t& count) {
    m_sameBytes = false;
    m_outOfMemory = false;
    std::string bytes;
    bool read = false;
    try {
        read = platform::IsNullDevice(path) || platform::ReadPresentFile(path, bytes);
    } catch (const std::bad_alloc&) {
        lines.Clear();
        count = 0;
        m_outOfMemory = true;
        return false;
    }
    return read && LoadListBytes(std::move(bytes), lines, count);
}

bool CLineDiff::LoadListBytes(std::string bytes, LineList& lines, uint32_t& count) {
    m_sameBytes = false;
    m_outOfMemory = false;
    try {
        m_sameBytes =
            lines.LoadBeside(std::move(bytes), &lines == &m_oldLines ? m_newLines : m_oldLines);
    } catch (const std::bad_alloc&) {
        lines.Clear();
        count = 0;
        m_outOfMemory = true;
        return false;
    }
    count = lines.Count();
    m_prepared = false;
    return true;
}

void CLineDiff::SplitAsUtf16(bool newSide, bool littleEndian) {
    LineList& lines = newSide ? m_newLines : m_oldLines;
    lines.SplitUtf16(littleEndian);
    (newSide ? m_newCount : m_oldCount) = lines.Count();
    m_prepared = false;
}

void CLineDiff::SetLines(const std::vector<std::string>& newLines,
                         const std::vector<std::string>& oldLines) {
    m_newLines.Assign(newLines);
    m_oldLines.Assign(oldLines);
    TakeNewLines();
}

void CLineDiff::ExchangeLines(LineList& newLines, LineList& oldLines) {
    m_newLines.Swap(newLines);
    m_oldLines.Swap(oldLines);
    TakeNewLines();
}

void CLineDiff::TakeNewLines() {
    m_newCount = m_newLines.Count();
    m_oldCount = m_oldLines.Count();
    m_prepared = false;
    m_sameBytes = false;
}

void CLineDiff::SetStopCheck(StopCheck* check) {
    m_stop = check;
    m_band.SetStopCheck(check);
}

void CLineDiff::SetOptions(const LineOptions& options) {
    m_options = options;
    m_prepared = false;
}

// With options the ids come from the lines as the options compare them; the rest of the
// engine only ever sees ids. Ids already made for lines around these serve.
void CLineDiff::PrepareLines(uint32_t from, uint32_t newEnd, uint32_t oldEnd) {
    if (m_prepared && m_idsFrom <= from && newEnd <= m_idsFrom + m_newIds.size() &&
        oldEnd <= m_idsFrom + m_oldIds.size()) {
        return;
    }
    const LineRange range{from, newEnd, oldEnd};
    LineIds ids = m_options.RewritesLines()
                      ? InternForms(m_newLines, m_oldLines, range, m_options)
                      : InternLines(m_newLines, m_oldLines, range);
    m_newIds = std::move(ids.newIds);
    m_oldIds = std::move(ids.oldIds);
    m_idCount = ids.idCount;
    m_oldIndex.Build(m_oldIds.data(), oldEnd - from, m_idCount);
    m_idsFrom = from;
    m_prepared = true;
    CheckForStop(m_stop);
}

void CLineDiff::PrepareLines() {
    PrepareLines(0, m_newCount, m_oldCount);
}

std::vector<DiffRun> CLineDiff::Runs() const {
    std::vector<DiffRun> runs = DiffRuns(m_path);
    if (m_options.ignoreBlankLines) {
        IgnoreBlankBlocks(runs, m_newLines, m_oldLines, m_options);
    }
    return runs;
}

void CLineDiff::ReleaseWork() {
    m_band.Release();
    m_path = {};
    m_newIds = {};
    m_oldIds = {};
    m_oldIndex = {};
    m_idCount = 0;
    m_prepared = false;
}

namespace {

void PutCommonEndAfter(uint32_t last, std::vector<DiffStep>& path) {
    const DiffStep corner = path.back();
    for (uint32_t u = 1; u <= last; ++u) {
        path.push_back({corner.newPos + u, corner.oldPos + u});
    }
}

// The common first lines, then the lines of the one side that has lines between them and
// the common last lines, then those.
void PathAlongOneSide(uint32_t same, uint32_t N, uint32_t M, uint32_t last,
                      std::vector<DiffStep>& path) {
    path.clear();
    path.reserve(size_t(N) + M - same - last + 1);
    for (uint32_t i = 0; i <= same; ++i) {
        path.push_back({i, i});
    }
    for (uint32_t i = same + 1; i <= N - last; ++i) {
        path.push_back({i, same});
    }
    for (uint32_t k = same + 1; k <= M - last; ++k) {
        path.push_back({same, k});
    }
    PutCommonEndAfter(last, path);
}

// The path of the lines between the common first and last lines, those put around it.
void PutCommonLinesAround(uint32_t same, uint32_t last, std::vector<DiffStep>& path) {
    for (DiffStep& step : path) {
        step.newPos += same;
        step.oldPos += same;
    }
    path.insert(path.begin(), same, DiffStep{0, 0});
    for (uint32_t i = 0; i < same; ++i) {
        path[i] = DiffStep{i, i};
    }
    PutCommonEndAfter(last, path);
}

} // namespace

// The text is the walk back's over the whole matrix. Any fill that gives every cell of a
// path of least count its least value and no other cell a value below its least gives it
// too: the walk back visits only cells on paths of least count; of the neighbours it
// compares, those on such a path hold their least values, and the others only grow,
// which changes no decision of the walk.
//
// The common first lines are taken off first. With p of them, the least count of the
// cell (p + i, p + k) is that of (i, k) for the lists without them: a longest common
// subsequence of two lists that start with the same line may take that line first. The
// walk back over the lines after them is therefore the same up to row or column p, and
// from there it can only go on as it does without them: along row p each upper cell is
// one larger and each left one smaller, along column p the other way round, and at
// (p, p) and above both neighbours are larger than the diagonal. The direction of the
// last decided move decides nothing in the common first lines.
//
// Then the common last lines that the walk back takes as common before anything else
// (see CommonEnd.cpp), by the same argument at the other end.
//
// The rest is filled only where a path of at most a given count can pass, from the least
// count that the lines allow upwards, the counts growing geometrically so that the
// failed tries cost about as much as the one that holds; a fill whose corner is within
// its count holds every path of least count. The count of the path through the common
// last lines alone bounds it, so that try holds. Where even the tube's band would exceed
// the budget, the widest within it is tried; if that too fails, the linear-space method
// takes over.
namespace {

// Both lists' lines with their ends for as long as it lives, also when the computation
// runs out of memory.
class EndsShown {
public:
    EndsShown(LineList& a, LineList& b, bool shown) : m_a(a), m_b(b) {
        m_a.ShowEnds(shown);
        m_b.ShowEnds(shown);
    }
    ~EndsShown() {
        m_a.ShowEnds(false);
        m_b.ShowEnds(false);
    }
    EndsShown(const EndsShown&) = delete;
    EndsShown& operator=(const EndsShown&) = delete;

private:
    LineList& m_a;
    LineList& m_b;
};

} // namespace

// Line ends that all count are compared with the lines, as read.
void CLineDiff::Compute() {
    CheckForStop(m_stop);
    const EndsShown shown(m_newLines, m_oldLines,
                          m_options.lineEnds == LineEndsCount::All && !m_options.RewritesLines());
    ComputePath();
}

void CLineDiff::ComputePath() {
    const uint32_t same = CommonFirstLines();
    const uint32_t last = CommonLastLines(same);
    CheckForStop(m_stop);
    if (same + last == m_newCount || same + last == m_oldCount) {
        m_band.Release();
        PathAlongOneSide(same, m_newCount, m_oldCount, last, m_path);
        return;
    }
    PrepareLines(same, m_newCount - last, m_oldCount - last);
    const std::span<const uint32_t> rows = MiddleIds(m_newIds, same, m_newCount - last);
    const std::span<const uint32_t> columns = MiddleIds(m_oldIds, same, m_oldCount - last);
    if (!FillMiddle(rows, columns, same - m_idsFrom)) {
        m_band.Release();
        ShortestEditPath(rows, columns, m_idCount, m_matrixBudget, m_path, m_stop);
    }
    PutCommonLinesAround(same, last, m_path);
}

std::span<const uint32_t> CLineDiff::MiddleIds(const std::vector<uint32_t>& ids, uint32_t from,
                                               uint32_t end) const {
    return std::span<const uint32_t>(ids).subspan(from - m_idsFrom, end - from);
}

// Lines that the options rewrite are equal when their forms are, which the ids know.
// Other lines are equal as far as the bytes are, found by blocks, and then line by line;
// files whose bytes are equal share all their lines.
uint32_t CLineDiff::CommonFirstLines() {
    const uint32_t shorter = std::min(m_newCount, m_oldCount);
    uint32_t same = 0;
    if (m_options.RewritesLines()) {
        PrepareLines();
        while (same < shorter && m_newIds[same] == m_oldIds[same]) {
            ++same;
        }
    } else {
        same = m_sameBytes ? shorter
                           : std::min(shorter, m_newLines.LinesEndedWithin(CommonStartBytes(
                                                   m_newLines.Bytes(), m_oldLines.Bytes())));
        while (same < shorter && m_newLines[same] == m_oldLines[same]) {
            ++same;
        }
    }
    return same;
}

// Found through the ids where the options rewrite lines, as the first lines are.
uint32_t CLineDiff::CommonLastLines(uint32_t same) {
    if (m_options.RewritesLines()) {
        return DiagonalCommonEnd(MiddleIds(m_newIds, same, m_newCount),
                                 MiddleIds(m_oldIds, same, m_oldCount));
    }
    return DiagonalCommonEnd(LinesFrom{m_newLines, same}, m_newCount - same,
                             LinesFrom{m_oldLines, same}, m_oldCount - same);
}

// skip: the first column's place among the ids of the match index.
bool CLineDiff::FillMiddle(std::span<const uint32_t> rows, std::span<const uint32_t> columns,
                           uint32_t skip) {
    const uint32_t H = static_cast<uint32_t>(rows.size());
    const uint32_t W = static_cast<uint32_t>(columns.size());
    const BandProblem problem{rows.data(), H, &m_oldIndex, skip, W};
    const ChangesAhead ahead(rows, columns, m_idCount);
    const uint32_t bound = ChangesBound(rows, columns);
    const uint32_t floor = ChangesFloor(rows, columns, m_idCount);
    for (uint64_t extra = kFirstBandExtra;; extra *= 2) {
        uint32_t most = static_cast<uint32_t>(std::min<uint64_t>(bound, floor + extra));
        const bool fits = FitsBudget(H, W, most);
        most = fits ? most : WidestWithinBudget(H, W, most);
        if (FillWithinAndTraceBack(problem, ahead, most)) {
            return true;
        }
        if (!fits || most >= bound) {
            return false;
        }
    }
}

bool CLineDiff::FitsBudget(uint32_t H, uint32_t W, uint32_t width) const {
    return CheckpointBand::FillBytes(H, W, width) + PathBytes(m_newCount, m_oldCount) <=
           m_matrixBudget;
}

// The bytes grow with the width: the widest of at most width that fits, or 0.
uint32_t CLineDiff::WidestWithinBudget(uint32_t H, uint32_t W, uint32_t width) const {
    uint32_t fits = 0;
    uint32_t tooWide = width;
    while (tooWide - fits > 1) {
        uint32_t middle = fits + (tooWide - fits) / 2;
        (FitsBudget(H, W, middle) ? fits : tooWide) = middle;
    }
    return fits;
}

// False, without a path, when no path of at most `most` changes exists or the system
// could not give the memory that the budget allows.
bool CLineDiff::FillWithinAndTraceBack(const BandProblem& problem, const ChangesAhead& ahead,
                                       uint32_t most) {
    try {
        m_band.Alloc(problem.rowCount, problem.columnCount);
        if (!m_band.FillWithin(problem, ahead, most)) {
            return false;
        }
        m_path.reserve((size_t(m_newCount) + m_oldCount + m_band.Corner()) / 2 + 1);
    } catch (const std::bad_alloc&) {
        m_band.Release();
        return false;
    }
    TraceBackPath(m_band, problem.rowCount, problem.columnCount, m_path);
    return true;
}

} // namespace linediff

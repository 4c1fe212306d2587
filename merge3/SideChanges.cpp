#include "merge3/SideChanges.h"

#include "linediff/CLineDiff.h"
#include "linediff/DiffRuns.h"

namespace merge3 {

using namespace linediff;

namespace {

// The engine holds the caller's lists while it aligns them, and gives them back however
// it ends (a list too large for memory throws).
class LentLines {
public:
    LentLines(CLineDiff& diff, LineList& side, LineList& old)
        : m_diff(diff), m_side(side), m_old(old) {
        m_diff.ExchangeLines(m_side, m_old);
    }
    ~LentLines() { m_diff.ExchangeLines(m_side, m_old); }
    LentLines(const LentLines&) = delete;
    LentLines& operator=(const LentLines&) = delete;

private:
    CLineDiff& m_diff;
    LineList& m_side;
    LineList& m_old;
};

// The added and deleted runs between two common ones make one change.
std::vector<SideChange> ChangesOfRuns(const std::vector<DiffRun>& runs) {
    std::vector<SideChange> changes;
    bool open = false;
    for (const DiffRun& run : runs) {
        if (run.kind == RunKind::Common) {
            open = false;
            continue;
        }
        if (!open) {
            changes.push_back({{run.First(LineSide::Old), 0}, {run.First(LineSide::New), 0}});
            open = true;
        }
        (run.kind == RunKind::Added ? changes.back().sideLines : changes.back().oldLines).count +=
            run.count;
    }
    return changes;
}

} // namespace

std::vector<SideChange> ChangesFromOld(LineList& side, LineList& old) {
    CLineDiff diff;
    const LentLines lent(diff, side, old);
    diff.Compute();
    return ChangesOfRuns(diff.Runs());
}

} // namespace merge3

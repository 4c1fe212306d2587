#include "merge3/ThreeWayMerge.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>
#include <thread>

namespace merge3 {

namespace {

constexpr uint32_t kNoChange = std::numeric_limits<uint32_t>::max();

// A side's place in the walk: its next change, and how far its lines are shifted against
// the old lines, which between its changes they follow one for one.
class SideCursor {
public:
    explicit SideCursor(const std::vector<SideChange>& changes) : m_changes(changes) {}

    bool Done() const { return m_next == m_changes.size(); }
    uint32_t NextStart() const { return Done() ? kNoChange : m_changes[m_next].oldLines.first; }
    // Whether the next change starts at or before old line `line`: it meets a block that
    // ends there.
    bool Meets(uint32_t line) const { return !Done() && NextStart() <= line; }
    // Takes the next change into the block; the old line where the change ends.
    uint32_t Take() {
        const SideChange& change = m_changes[m_next++];
        m_shift += int64_t(change.sideLines.count) - int64_t(change.oldLines.count);
        return change.oldLines.End();
    }
    // The side's line that faces old line `line` outside its changes.
    uint32_t LineAt(uint32_t line) const { return uint32_t(int64_t(line) + m_shift); }

private:
    const std::vector<SideChange>& m_changes;
    size_t m_next = 0;
    int64_t m_shift = 0;
};

class BlockWalk {
public:
    BlockWalk(const std::vector<SideChange>& toNew, const std::vector<SideChange>& toMerge,
              const MergeFiles& files)
        : m_new(toNew), m_merge(toMerge), m_files(files) {}

    MergeResult Walk() {
        while (!m_new.Done() || !m_merge.Done()) {
            const uint32_t first = std::min(m_new.NextStart(), m_merge.NextStart());
            PutCommon(first);
            PutChanged(first);
        }
        PutCommon(m_files.oldLines.Count());
        return std::move(m_result);
    }

private:
    // The lines of all three from the walk's place up to old line end.
    void PutCommon(uint32_t end) {
        if (end > m_old) {
            const uint32_t count = end - m_old;
            Put(BlockKind::Common, {m_new.LineAt(m_old), count}, {m_old, count},
                {m_merge.LineAt(m_old), count});
        }
        m_old = end;
    }

    // The block of the changes that start at old line first and of all that meet them.
    void PutChanged(uint32_t first) {
        const uint32_t newFirst = m_new.LineAt(first);
        const uint32_t mergeFirst = m_merge.LineAt(first);
        uint32_t end = first;
        bool newChanged = false;
        bool mergeChanged = false;
        for (;;) {
            if (m_new.Meets(end)) {
                end = std::max(end, m_new.Take());
                newChanged = true;
            } else if (m_merge.Meets(end)) {
                end = std::max(end, m_merge.Take());
                mergeChanged = true;
            } else {
                break;
            }
        }
        const LineSpan newLines{newFirst, m_new.LineAt(end) - newFirst};
        const LineSpan mergeLines{mergeFirst, m_merge.LineAt(end) - mergeFirst};
        BlockKind kind = newChanged ? BlockKind::NewChange : BlockKind::MergeChange;
        if (newChanged && mergeChanged) {
            kind =
                SpanBytes(m_files.newLines, newLines) == SpanBytes(m_files.mergeLines, mergeLines)
                    ? BlockKind::SameChange
                    : BlockKind::Conflict;
        }
        Put(kind, newLines, {first, end - first}, mergeLines);
        m_old = end;
    }

    void Put(BlockKind kind, LineSpan newLines, LineSpan oldLines, LineSpan mergeLines) {
        m_result.blocks.push_back({kind, newLines, oldLines, mergeLines});
        m_result.conflicts += kind == BlockKind::Conflict ? 1 : 0;
    }

    SideCursor m_new;
    SideCursor m_merge;
    const MergeFiles& m_files;
    uint32_t m_old = 0; // the walk's place in the old file
    MergeResult m_result;
};

} // namespace

MergeResult MergeChanges(const std::vector<SideChange>& toNew,
                         const std::vector<SideChange>& toMerge, const MergeFiles& files) {
    return BlockWalk(toNew, toMerge, files).Walk();
}

// The two alignments share only the old lines, which each engine holds while it works: the
// second works on a copy of them, on a thread of its own.
MergeResult ThreeWayMerge(MergeFiles& files) {
    linediff::LineList oldCopy;
    oldCopy.LoadWithEnds(std::string(files.oldLines.Bytes()));
    std::vector<SideChange> toMerge;
    std::exception_ptr mergeFailure;
    std::vector<SideChange> toNew;
    {
        const std::jthread aligning([&] {
            try {
                toMerge = ChangesFromOld(files.mergeLines, oldCopy);
            } catch (...) {
                mergeFailure = std::current_exception();
            }
        });
        toNew = ChangesFromOld(files.newLines, files.oldLines);
    }
    if (mergeFailure) {
        std::rethrow_exception(mergeFailure);
    }
    return MergeChanges(toNew, toMerge, files);
}

} // namespace merge3

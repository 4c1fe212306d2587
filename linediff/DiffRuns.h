#pragma once

#include "linediff/DiffStep.h"
#include "linediff/LineList.h"
#include "linediff/LineOptions.h"
#include "linediff/LineSide.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace linediff {

enum class RunKind { Common, Added, Deleted };

// Lines of one kind in a row. first holds, by side, the 0-based line of each file where
// the run starts; an Added run advances only the new side, a Deleted run only the old
// side, a Common run both.
struct DiffRun {
    RunKind kind;
    std::array<uint32_t, kLineSides> first;
    uint32_t count;
    // An added or deleted run that the options leave out of the changes (-B).
    bool ignored = false;

    uint32_t First(LineSide side) const { return first[Index(side)]; }

    bool operator==(const DiffRun&) const = default;
};

// The side whose lines an added or deleted run holds.
constexpr LineSide SideOf(RunKind kind) {
    return kind == RunKind::Deleted ? LineSide::Old : LineSide::New;
}

// The runs of an edit path in the order the difference text shows its lines.
std::vector<DiffRun> DiffRuns(const std::vector<DiffStep>& path);

// With -B: marks the runs of each block of changes (the added and deleted runs between two
// common ones) whose lines are all blank as ignored, as diff leaves such a block out.
void IgnoreBlankBlocks(std::vector<DiffRun>& runs, const LineList& newLines,
                       const LineList& oldLines, const LineOptions& options);

// The added and deleted lines that count as changes.
uint64_t CountedChanges(const std::vector<DiffRun>& runs);

} // namespace linediff

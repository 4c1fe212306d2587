#pragma once

#include "linediff/DiffStep.h"

#include <cstddef>
#include <cstdint>
#include <vector>

enum class RunKind { Common, Added, Deleted };

// Lines of one kind in a row. firstNew and firstOld are the 0-based lines of each file
// where the run starts; an Added run advances only the new side, a Deleted run only the
// old side, a Common run both.
struct DiffRun {
    RunKind kind;
    uint32_t firstNew;
    uint32_t firstOld;
    uint32_t count;

    bool operator==(const DiffRun&) const = default;
};

// The runs of an edit path in the order the difference text shows its lines.
std::vector<DiffRun> DiffRuns(const std::vector<DiffStep>& path);

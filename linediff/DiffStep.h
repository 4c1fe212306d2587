#pragma once

#include <cstdint>

namespace linediff {

// One point of an edit path: the lines of each file consumed up to here.
struct DiffStep {
    uint32_t newPos;
    uint32_t oldPos;
};

} // namespace linediff

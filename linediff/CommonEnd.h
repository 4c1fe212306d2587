#pragma once

#include "linediff/LineList.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace linediff {

// The lines of a list from a given one on, counted from 0.
struct LinesFrom {
    const LineList& lines;
    uint32_t from;

    std::string_view operator[](uint32_t i) const { return lines[from + i]; }
};

// How many of the last lines that a (n lines) and b (m lines) have in common the walk
// back takes as common lines before any other move: those lines can be taken off, and
// the walk over the lines before them gives the rest of the path. Costs one pass over
// the lines, comparing each with about one other.
uint32_t DiagonalCommonEnd(LinesFrom a, uint32_t n, LinesFrom b, uint32_t m);
uint32_t DiagonalCommonEnd(std::span<const uint32_t> a, std::span<const uint32_t> b);

} // namespace linediff

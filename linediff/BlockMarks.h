#pragma once

#include "linediff/DiffRuns.h"
#include "linediff/WordMarks.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace linediff {

// The added and deleted lines between two common runs (or an end of the text): the lines
// whose words are compared with each other.
struct ChangeBlock {
    uint32_t firstRun; // of the runs the block was found in
    uint32_t runCount;
    std::array<uint32_t, kLineSides> first; // by side: the 0-based first line of each file
    std::array<uint32_t, kLineSides> count; // and how many lines of it the block holds

    uint32_t First(LineSide side) const { return first[Index(side)]; }
    uint32_t Count(LineSide side) const { return count[Index(side)]; }

    bool operator==(const ChangeBlock&) const = default;
};

std::vector<ChangeBlock> ChangeBlocks(const std::vector<DiffRun>& runs);

// The marks of every line of a block, paired by PairLines: for each new line and each old
// line the spans that differ from its partner, none for a line without a partner.
struct BlockMarks {
    std::vector<std::vector<ByteSpan>> newMarks;
    std::vector<std::vector<ByteSpan>> oldMarks;
};

BlockMarks MarkBlock(std::span<const std::string_view> newLines,
                     std::span<const std::string_view> oldLines);

} // namespace linediff

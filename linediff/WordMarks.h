#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace linediff {

// Bytes [begin, end) of a line.
struct ByteSpan {
    uint32_t begin;
    uint32_t end;

    bool operator==(const ByteSpan&) const = default;
};

// The parts of a new line and of its old partner that the other lacks, in order and
// never touching each other.
struct LineMarks {
    std::vector<ByteSpan> newSpans;
    std::vector<ByteSpan> oldSpans;

    bool operator==(const LineMarks&) const = default;
};

// Longer lines are not compared: their words would cost more than a paint may take, and a
// line that long (minified code, data) is seldom read word by word.
inline constexpr size_t kWordMarkLineLimit = 64 * 1024;

// Where past the words both lines begin and end with, more words than this differ on both
// sides multiplied, the whole middle is marked instead of its longest common words (a
// coarser but true answer at a bounded cost: a table of this many cells).
inline constexpr size_t kWordMarkCells = 1 << 16;

// The words (WordTokens) of each line that are not in a longest common subsequence of
// the two lines' words, joined into spans. Nothing when either line is longer than
// kWordMarkLineLimit.
std::optional<LineMarks> MarkWords(std::string_view newLine, std::string_view oldLine);

} // namespace linediff

#pragma once

#include <cstdint>
#include <span>

namespace engine {

// The lines of a text file, each as a hash of its text without its line end, for the
// search for moved files; equal lines give equal hashes.

// How many lines two files have in common at most: the size of the intersection of the
// two multisets of lines (each sorted). Never below CommonLineCount, and costs only
// the length of the two.
uint32_t CommonLinesAtMost(std::span<const uint64_t> firstSorted,
                           std::span<const uint64_t> secondSorted);

// How many lines two files have in common in their order: the length of a longest common
// subsequence, the count of common lines of a shortest insert/delete path between them.
// Equal first and last lines are taken off, the rest is compared 64 columns a word.
uint32_t CommonLineCount(std::span<const uint64_t> first, std::span<const uint64_t> second);

} // namespace engine

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace linediff {

// Which lines of a block of changes (the added and the deleted lines between two common
// runs) are edits of each other, so that their words can be compared.
//
// Two lines are alike when the words (WordTokens) they share, blanks aside, make at least
// half of both lines' words, counted in bytes and as multisets: 2 x shared / (new + old)
// >= 1/2. Lines of blanks only are alike to none.
//
// The pairing keeps the lines' order (pairs never cross) and, among such pairings of alike
// lines, has the greatest sum of likeness; of equal sums, the one that pairs earlier new
// lines wins. A block of more than kPairingCells line pairs (new lines times old lines),
// or one whose pairs would read more than kPairingBytes in all (each new line once for
// every old line and the reverse), is paired by position instead: the i-th new line with
// the i-th old line, where alike.

inline constexpr uint32_t kNoPartner = UINT32_MAX;
inline constexpr size_t kPairingCells = 10000;
inline constexpr uint64_t kPairingBytes = uint64_t(16) << 20;

// Likeness in 1/65536: 65536 for lines of the same words, 0 for lines without one.
uint32_t LineLikeness(std::string_view newLine, std::string_view oldLine);
bool LinesAlike(std::string_view newLine, std::string_view oldLine);

// For each new line, the index of its partner among the old lines, or kNoPartner.
std::vector<uint32_t> PairLines(std::span<const std::string_view> newLines,
                                std::span<const std::string_view> oldLines);

// newBytes and oldBytes: the bytes of all new and of all old lines.
bool PairsByPosition(size_t newCount, uint64_t newBytes, size_t oldCount, uint64_t oldBytes);

} // namespace linediff

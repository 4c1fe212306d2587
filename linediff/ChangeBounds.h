#pragma once

#include <cstdint>
#include <span>

namespace linediff {

// The counts of changes tried by a band search start this far above the least count that
// the lines allow: a narrower first try would cost more in tries than it saves.
constexpr uint64_t kFirstBandExtra = 256;

// Bounds of the least count of added plus deleted lines between two id sequences.
// From above: the count of a path through the common prefix and suffix alone.
uint32_t ChangesBound(std::span<const uint32_t> newIds, std::span<const uint32_t> oldIds);
// From below: no id pairs more often than it occurs on the rarer side.
uint32_t ChangesFloor(std::span<const uint32_t> newIds, std::span<const uint32_t> oldIds,
                      uint32_t idCount);

} // namespace linediff

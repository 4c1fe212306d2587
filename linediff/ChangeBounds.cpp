/*
 * Brackets the least change count of two id sequences, from above by matching ends and from below
 * by counting ids regardless of order.
 */
#include "linediff/ChangeBounds.h"

#include <algorithm>
#include <vector>

namespace linediff {

uint32_t ChangesBound(std::span<const uint32_t> newIds, std::span<const uint32_t> oldIds) {
    size_t shorter = std::min(newIds.size(), oldIds.size());
    size_t prefix = std::mismatch(newIds.begin(), newIds.begin() + shorter, oldIds.begin()).first -
                    newIds.begin();
    // Leaves out the prefix, so no line counts twice: 1 1 against 1 1 1 gives prefix 2, suffix 0
    // and 5 - 4 = 1.
    size_t suffix =
        std::mismatch(newIds.rbegin(), newIds.rbegin() + (shorter - prefix), oldIds.rbegin())
            .first -
        newIds.rbegin();
    return static_cast<uint32_t>(newIds.size() + oldIds.size() - 2 * (prefix + suffix));
}

uint32_t ChangesFloor(std::span<const uint32_t> newIds, std::span<const uint32_t> oldIds,
                      uint32_t idCount) {
    std::vector<uint32_t> newOccurrences(idCount, 0);
    for (uint32_t id : newIds) {
        ++newOccurrences[id];
    }
    size_t pairable = 0;
    for (uint32_t id : oldIds) {
        if (newOccurrences[id] > 0) {
            // Each new occurrence pairs once: 1 1 2 against 1 2 2 pairs two, so the floor is 6 - 4
            // = 2.
            --newOccurrences[id];
            ++pairable;
        }
    }
    return static_cast<uint32_t>(newIds.size() + oldIds.size() - 2 * pairable);
}

} // namespace linediff

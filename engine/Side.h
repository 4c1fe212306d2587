#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// The trees of a run by their place in its list of roots: the new tree, the old tree,
// and the merge tree when one is set.
enum class Side : size_t { New = 0, Old = 1, Merge = 2 };

// The number of roots of a run on two trees, and of one with a merge tree.
inline constexpr size_t kTwoSides = 2;
inline constexpr size_t kThreeSides = 3;

constexpr size_t Index(Side side) {
    return static_cast<size_t>(side);
}

// The root of a side in a list of roots; the empty text for a side the list lacks.
const std::string& RootOf(const std::vector<std::string>& roots, Side side);

} // namespace engine

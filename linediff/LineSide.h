#pragma once

#include <cstddef>
#include <cstdint>

namespace linediff {

// The two files of a line difference by their place: the new file and the old one.
enum class LineSide : uint8_t { New = 0, Old = 1 };

inline constexpr size_t kLineSides = 2;

constexpr size_t Index(LineSide side) {
    return static_cast<size_t>(side);
}

} // namespace linediff

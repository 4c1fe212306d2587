#pragma once

#include <cstdint>
#include <string_view>

namespace linediff {

// A fast 64-bit hash of a line's bytes; equal lines give equal hashes.
uint64_t HashLine(std::string_view line);

} // namespace linediff

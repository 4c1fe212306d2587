#pragma once

#include <cstddef>
#include <string_view>

namespace linediff {

// The length of the common start of two texts: blocks by memcmp, then bytes in the
// block that differs. Files that are the same come here whole, where a loop of byte
// compares would cost as much as the rest of their text.
size_t CommonStartBytes(std::string_view a, std::string_view b);

} // namespace linediff

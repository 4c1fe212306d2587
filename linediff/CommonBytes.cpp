/*
 * Advances one offset through both texts, bounded by the shorter, so a text that starts the other
 * gives its whole length, and an empty one 0.
 */
#include "linediff/CommonBytes.h"

#include <algorithm>
#include <cstring>

namespace linediff {

size_t CommonStartBytes(std::string_view a, std::string_view b) {
    constexpr size_t kBlock = 256;
    const size_t most = std::min(a.size(), b.size());
    size_t pos = 0;
    while (pos + kBlock <= most && std::memcmp(a.data() + pos, b.data() + pos, kBlock) == 0) {
        pos += kBlock;
    }
    while (pos < most && a[pos] == b[pos]) {
        ++pos;
    }
    return pos;
}

} // namespace linediff

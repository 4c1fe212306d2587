#include "platform/DisplayWidth.h"

#include "platform/TextEncoding.h"

#include <algorithm>
#include <iterator>

namespace platform {

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// The wide ranges of Unicode's East Asian Width property as terminals draw them, in
// order (after Markus Kuhn's wcwidth).
constexpr Range kWide[] = {
    {0x1100, 0x115F},   {0x2329, 0x232A},   {0x2E80, 0x303E},   {0x3040, 0xA4CF},
    {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},
    {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF},
    {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

} // namespace

int CharacterColumns(char32_t character) {
    if (character < kWide[0].first) {
        return 1;
    }
    const Range* range = std::upper_bound(std::begin(kWide), std::end(kWide), character,
                                          [](char32_t c, const Range& r) { return c < r.first; });
    return range != std::begin(kWide) && character <= std::prev(range)->last ? 2 : 1;
}

int Utf8CharacterColumns(std::string_view text, size_t pos, size_t length) {
    return length == 1 ? 1 : CharacterColumns(Utf8CodePoint(text.substr(pos, length)));
}

} // namespace platform

#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// The columns a character takes in fixed-pitch text, a terminal's or the viewer's: two
// for the East Asian wide and full-width characters (Hangul Jamo and syllables, the CJK
// scripts, kana, full-width forms, the pictographs that terminals draw wide, the CJK
// planes 2 and 3), else one.
int CharacterColumns(char32_t character);

// Tab stops stand this many columns apart.
inline constexpr int kTabColumns = 8;

// The columns of the character of the given length (Utf8CharacterLength) at pos of a
// UTF-8 text: a byte that starts no valid sequence takes one.
int Utf8CharacterColumns(std::string_view text, size_t pos, size_t length);

} // namespace platform

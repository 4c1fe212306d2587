#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace linediff {

// One word of a line, as the marks inside changed lines compare them: a run of letters
// and digits, a run of blanks, or a single other character. Offsets are bytes.
struct WordToken {
    uint32_t begin;
    uint32_t end;
    uint64_t hash;
    bool blank;

    uint32_t Size() const { return end - begin; }
};

// The words of a line read as UTF-8. Letters are the ASCII ones and the letters of the
// alphabets coded in two bytes (é, ß, Greek, Cyrillic); every CJK character (kana, kanji,
// hangul, full-width forms), every other character of three or four bytes and every byte
// that is not UTF-8 is a word of its own, so a changed kanji marks that kanji alone.
// Blanks: space, tab, U+3000.
std::vector<WordToken> WordTokens(std::string_view line);

} // namespace linediff

#include "platform/DisplayWidth.h"
#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The columns of a UTF-8 text, character by character.
size_t Columns(std::string_view text) {
    size_t columns = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t length = platform::Utf8CharacterLength(text, i);
        columns += static_cast<size_t>(platform::Utf8CharacterColumns(text, i, length));
        i += length;
    }
    return columns;
}

TEST(DisplayWidth, WideAndFullWidthCharactersTakeTwoColumns) {
    const struct {
        const char* text;
        size_t columns;
    } cases[] = {
        {"abc", 3},
        {"\xc3\xa9", 1},                 // é
        {"\xe3\x81\x82\xe3\x82\xa2", 4}, // hiragana a, katakana a
        {"\xef\xbd\xb1", 1},             // half-width katakana a
        {"\xef\xbc\xa1", 2},             // full-width A
        {"\xe6\xbc\xa2\xed\x95\x9c", 4}, // kanji, hangul syllable
        {"\xe3\x80\xbf", 1},             // U+303F, the one narrow in its block
        {"\xe1\x84\x80", 2},             // hangul jamo U+1100
        {"\xf0\x9f\x98\x80", 2},         // an emoji U+1F600
        {"\xf0\xa0\x80\x80", 2},         // U+20000 of the CJK extension plane
        {"\xf0\x9d\x90\x80", 1},         // mathematical bold A, U+1D400
        {"\xe3\x81", 2},                 // a cut character: two bytes of one column
        {"\xff\xe0\x80\xaf", 4},         // bytes that are no UTF-8
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Columns(c.text), c.columns) << c.text;
    }
    EXPECT_EQ(platform::CharacterColumns(U'\x10FFFF'), 1);
    EXPECT_EQ(platform::CharacterColumns(U'\x3000'), 2); // the ideographic space
}

} // namespace

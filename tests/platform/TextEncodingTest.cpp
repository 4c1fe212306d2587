#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::TextEncoding;

struct EncodingCase {
    const char* name;
    std::string bytes;
    TextEncoding expected;
};

// "日本語のテキスト" and friends, written out in each encoding.
const std::string kUtf8Japanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\n";
const std::string kShiftJisJapanese = "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\r\n";
const std::string kHalfWidthKatakana = "\xB6\xC0\xB6\xC5\n"; // ｶﾀｶﾅ
const std::string kBackslashTrail = "\x83\x5C\x95\x5C\n";    // ソ表: 0x5C as trail byte
const std::string kNecAndIbm = "\x87\x40\x87\x82\xED\x40\xFA\x40\xFC\x4B\n"; // ① № 纊 ⅰ 黑

TEST(TextEncodingTest, TheWholeFileDecides) {
    const std::string pastFirst64KiB = std::string(65536, 'a') + kUtf8Japanese + "\xFF\n";
    const EncodingCase cases[] = {
        {"empty file", "", TextEncoding::Utf8},
        {"pure ASCII", "int main() {\n\treturn 0;\n}\n", TextEncoding::Utf8},
        {"UTF-8 Japanese", "// " + kUtf8Japanese + "x\n", TextEncoding::Utf8},
        {"UTF-8 BOM", "\xEF\xBB\xBF" + kUtf8Japanese, TextEncoding::Utf8Bom},
        {"UTF-8 BOM decides over bad bytes", "\xEF\xBB\xBF\xFF\xFE", TextEncoding::Utf8Bom},
        {"UTF-16 LE BOM",
         std::string("\xFF\xFE"
                     "a\0\n\0",
                     6),
         TextEncoding::Utf16Le},
        {"UTF-16 BE BOM", std::string("\xFE\xFF\0a\0\n", 6), TextEncoding::Utf16Be},
        {"Shift_JIS Japanese", kShiftJisJapanese + "abc\n" + kShiftJisJapanese,
         TextEncoding::ShiftJis},
        {"Shift_JIS half-width katakana", kHalfWidthKatakana, TextEncoding::ShiftJis},
        {"Shift_JIS 0x5C trail bytes", kBackslashTrail, TextEncoding::ShiftJis},
        {"Shift_JIS NEC and IBM extensions", kNecAndIbm, TextEncoding::ShiftJis},
        {"Latin-1 text", "caf\xE9 na\xEFve\n", TextEncoding::Latin1},
        {"byte 0x80", "a\x80\n", TextEncoding::Latin1},
        {"byte 0xA0", "a\xA0\n", TextEncoding::Latin1},
        {"bytes 0xFD to 0xFF", "\xFD\xFE\xFF", TextEncoding::Latin1},
        {"lead byte at the end", kShiftJisJapanese + "\x82", TextEncoding::Latin1},
        {"lead byte before a line feed", "\x82\n\xA0", TextEncoding::Latin1},
        {"lead byte of an empty row", "\x85\x40", TextEncoding::Latin1},
        {"UTF-8 bad only past its first 64 KiB", pastFirst64KiB, TextEncoding::Latin1},
    };
    for (const EncodingCase& c : cases) {
        EXPECT_EQ(platform::DetectTextEncoding(c.bytes), c.expected) << c.name;
    }
}

// The checks skip ASCII eight bytes at a time: a bad byte is found at every alignment.
TEST(TextEncodingTest, ABadByteCountsWhereverItStands) {
    for (size_t at = 0; at < 24; ++at) {
        std::string bytes(24, 'x');
        bytes[at] = '\xFF';
        EXPECT_FALSE(platform::IsValidUtf8(bytes)) << at;
        EXPECT_FALSE(platform::IsValidShiftJis(bytes)) << at;
        bytes[at] = '\xB1';
        EXPECT_TRUE(platform::IsValidShiftJis(bytes)) << at;
    }
}

} // namespace

/*
 * Feeds hand-written byte strings to the encoding detection and to the two validity checks, and
 * sets locale variables to see which text locale they yield. The samples are shared constants,
 * spelled as bytes where the encoding matters, so that one text can be tried alone, joined to
 * others, damaged or cut short. Detection takes the locale as an argument, which lets its tests
 * run without touching the environment.
 */
#include "platform/TextEncoding.h"
#include "tests/support/Utf16Bytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace {

using platform::TextEncoding;

struct EncodingCase {
    const char* name;
    std::string bytes;
    TextEncoding expected;
};

// "日本語のテキスト" and friends, written out in each encoding.
const std::string kUtf8Japanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\n";
// The second character is 0x96 0x7B, whose trail byte is an ASCII brace: the bytes only make sense
// read in pairs from the start.
const std::string kShiftJisJapanese = "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\r\n";
// Each byte from 0xA1 to 0xDF is a whole character in Shift_JIS, so nothing here is a lead byte.
const std::string kHalfWidthKatakana = "\xB6\xC0\xB6\xC5\n"; // ｶﾀｶﾅ
const std::string kBackslashTrail = "\x83\x5C\x95\x5C\n";    // ソ表: 0x5C as trail byte
// These codes are vendor additions that JIS X 0208 itself does not have, so a check against that
// standard's table alone would reject them.
const std::string kNecAndIbm = "\x87\x40\x87\x82\xED\x40\xFA\x40\xFC\x4B\n"; // ① № 纊 ⅰ 黑

// A sentence of kana and kanji, written out in each encoding.
const std::string kUtf8Sentence = "日本語のテキストです。ひらがな、カタカナ、漢字。\n";
// The same 24 characters as the UTF-8 sentence, two bytes each.
const std::string kShiftJisSentence =
    "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67\x82\xC5\x82\xB7\x81\x42"
    "\x82\xD0\x82\xE7\x82\xAA\x82\xC8\x81\x41\x83\x4A\x83\x5E\x83\x4A\x83\x69\x81\x41\x8A\xBF"
    "\x8E\x9A\x81\x42\n";
// Both bytes of each pair have the high bit set: の is 0xA4 0xCE here and 0x82 0xCC in Shift_JIS.
// Many of these bytes would also pass as half-width katakana in Shift_JIS, so being readable is
// not enough to tell the two apart.
const std::string kEucJpSentence =
    "\xC6\xFC\xCB\xDC\xB8\xEC\xA4\xCE\xA5\xC6\xA5\xAD\xA5\xB9\xA5\xC8\xA4\xC7\xA4\xB9\xA1\xA3"
    "\xA4\xD2\xA4\xE9\xA4\xAC\xA4\xCA\xA1\xA2\xA5\xAB\xA5\xBF\xA5\xAB\xA5\xCA\xA1\xA2\xB4\xC1"
    "\xBB\xFA\xA1\xA3\n";

TEST(TextEncodingTest, TheWholeFileDecides) {
    // The filler takes offsets 0 to 65535, so the first non-ASCII byte stands exactly at 65536 and
    // the bad one comes after the whole sentence.
    const std::string pastFirst64KiB = std::string(65536, 'a') + kUtf8Sentence + "\xFF\n";
    // The characters take three bytes each, so seven bytes are two whole ones and the first byte
    // of a third.
    const std::string cutInItsLastCharacter = kUtf8Sentence + kUtf8Sentence.substr(0, 7);
    // Samples with NUL bytes pass their length, since a plain literal would end at the first NUL.
    // Some literals are split because a hex escape swallows every hex digit after it: "\xFE"
    // followed by an a must not become one escape. The damaged samples show that proportion
    // counts: one bad byte between two sentences, 48 characters, leaves the text UTF-8, but one
    // bad byte beside a single good character turns it into Latin-1.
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
        {"Shift_JIS cut in its last character", kShiftJisJapanese + "\x82", TextEncoding::ShiftJis},
        {"lead byte before a line feed", "\x82\n\xA0", TextEncoding::Latin1},
        {"lead byte of an empty row", "\x85\x40", TextEncoding::Latin1},
        {"UTF-8 with a bad byte past its first 64 KiB", pastFirst64KiB, TextEncoding::Utf8},
        {"UTF-8 cut in its last character", cutInItsLastCharacter, TextEncoding::Utf8},
        {"UTF-8 with a bad byte in the middle", kUtf8Sentence + "\x82" + kUtf8Sentence,
         TextEncoding::Utf8},
        {"UTF-8: one bad byte in two characters is too many", "\xC3\xA9\xE9\n",
         TextEncoding::Latin1},
        {"EUC-JP", kEucJpSentence + kEucJpSentence, TextEncoding::EucJp},
        {"EUC-JP half-width katakana and JIS X 0212", kEucJpSentence + "\x8E\xB6\x8F\xB0\xA1\n",
         TextEncoding::EucJp},
        {"Shift_JIS sentence", kShiftJisSentence, TextEncoding::ShiftJis},
        {"Shift_JIS with a bad byte", kShiftJisSentence + "\xFD" + kShiftJisSentence,
         TextEncoding::ShiftJis},
        {"UTF-16 LE without BOM", Utf16Bytes(u"abc\r\n日本語\n", true), TextEncoding::Utf16Le},
        {"UTF-16 BE without BOM", Utf16Bytes(u"abc\r\n日本語\n", false), TextEncoding::Utf16Be},
        {"UTF-16 LE Japanese alone", Utf16Bytes(u"日本語のテキスト\n漢字\n", true),
         TextEncoding::Utf16Le},
        {"an ELF header's NUL bytes are no UTF-16",
         std::string("\x7F"
                     "ELF\x02\x01\x01\0\0\0\0\0\x03\0\x3E\0",
                     16),
         TextEncoding::Utf8},
    };
    // The locale is Japanese for the whole table, so a row that expects Latin-1 shows bytes that
    // are not taken as Japanese even where the locale favours it. In "caf\xE9 na", for example,
    // 0xE9 would be a lead byte, but the space after it cannot be a trail byte.
    for (const EncodingCase& c : cases) {
        EXPECT_EQ(platform::DetectTextEncoding(c.bytes, platform::TextLocale::Japanese), c.expected)
            << c.name;
    }
}

// Bytes that read well as Shift_JIS or EUC-JP and as Latin-1 are the locale's to decide;
// Japanese text Latin-1 cannot read (C1 bytes, runs of double-byte characters) is Japanese
// anywhere.
TEST(TextEncodingTest, TheLocaleBreaksATieWithLatin1) {
    using platform::TextLocale;
    const struct {
        const char* name;
        std::string bytes;
        // The expected result under a Japanese locale, then under any other. Only the German row
        // differs: its 0xF6 is followed by an l (0x6C), which can be a trail byte, so it reads
        // both ways. In the French row 0xE0 stands before a space, which rules the pair out in
        // either locale.
        TextEncoding japanese, other;
    } cases[] = {
        {"German", "Gr\xFC\xDF" "e aus K\xF6ln\n", TextEncoding::ShiftJis, TextEncoding::Latin1},
        {"French: no Japanese reading", "\xE0 la cr\xE8me\n", TextEncoding::Latin1,
         TextEncoding::Latin1},
        {"Shift_JIS kanji", kShiftJisJapanese, TextEncoding::ShiftJis, TextEncoding::ShiftJis},
        {"Shift_JIS sentence", kShiftJisSentence, TextEncoding::ShiftJis, TextEncoding::ShiftJis},
        {"half-width katakana", kHalfWidthKatakana, TextEncoding::ShiftJis, TextEncoding::ShiftJis},
        {"EUC-JP sentence", kEucJpSentence, TextEncoding::EucJp, TextEncoding::EucJp},
        {"UTF-8", kUtf8Sentence, TextEncoding::Utf8, TextEncoding::Utf8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::DetectTextEncoding(c.bytes, TextLocale::Japanese), c.japanese) << c.name;
        EXPECT_EQ(platform::DetectTextEncoding(c.bytes, TextLocale::Other), c.other) << c.name;
    }
}

TEST(TextEncodingTest, TheLocaleIsTheFirstVariableSetOfLcAllLcCtypeAndLang) {
    using platform::TextLocale;
    const struct {
        // A null pointer means unset and "" means set but empty; the second row shows that an
        // empty LC_ALL is passed over in favour of LC_CTYPE. The rows with "ja" and "jam" show
        // that the whole language code has to match, not just its first two letters.
        const char *all, *ctype, *lang;
        TextLocale locale;
    } cases[] = {
        {"ja_JP.UTF-8", "de_DE.UTF-8", "C", TextLocale::Japanese},
        {"", "ja_JP.eucJP", "en_US.UTF-8", TextLocale::Japanese},
        {nullptr, nullptr, "ja", TextLocale::Japanese},
        {nullptr, "de_DE.UTF-8", "ja_JP.UTF-8", TextLocale::Other},
        {nullptr, nullptr, "jam", TextLocale::Other},
        {nullptr, nullptr, nullptr, TextLocale::Other},
    };
    for (const auto& c : cases) {
        for (const auto& [name, value] : {std::pair{"LC_ALL", c.all}, std::pair{"LC_CTYPE", c.ctype},
                                          std::pair{"LANG", c.lang}}) {
            // All three variables are written for each row, so none keeps a value from the row
            // before. Null has to go to unsetenv, because setenv needs a string.
            value != nullptr ? ::setenv(name, value, 1) : ::unsetenv(name);
        }
        EXPECT_EQ(platform::UserTextLocale(), c.locale) << (c.lang ? c.lang : "(none)");
    }
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_CTYPE");
    ::unsetenv("LANG");
}

// The checks skip ASCII eight bytes at a time: a bad byte is found at every alignment.
TEST(TextEncodingTest, ABadByteCountsWhereverItStands) {
    // 24 bytes are three groups of eight, so the bad byte visits each position within a group, in
    // the first, the middle and the last.
    for (size_t at = 0; at < 24; ++at) {
        std::string bytes(24, 'x');
        bytes[at] = '\xFF';
        EXPECT_FALSE(platform::IsValidUtf8(bytes)) << at;
        EXPECT_FALSE(platform::IsValidShiftJis(bytes)) << at;
        // 0xB1 is a half-width katakana, valid on its own: the check must look at a non-ASCII
        // byte, not refuse it.
        bytes[at] = '\xB1';
        EXPECT_TRUE(platform::IsValidShiftJis(bytes)) << at;
    }
}

} // namespace

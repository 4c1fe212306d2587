/*
 * Checks the conversions between the raw bytes of paths and file lines and the texts the windows
 * show. DisplayText and TextBytes form a pair that must bring back every byte, even where the
 * bytes are not UTF-8, while LocalFileUrl must keep such bytes in an address. DecodeLine and
 * NameDisplayText are for reading only: the first puts U+FFFD for what it cannot decode, the
 * second writes escapes.
 */
#include "ui/common/TextConversion.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    std::string bytes;
    bool valid; // shown as QString::fromUtf8 shows it
};

// The invalid cases break different rules of UTF-8: C0 AF is a two-byte form of "/", which must be
// the single byte 2F; ED A0 80 encodes the surrogate U+D800; F4 90 80 80 would be U+110000, past
// the last code point. The overlong literal is split because a hex escape would otherwise take the
// following "b" as another digit.
const Case kCases[] = {
    {"empty", "", true},
    {"ascii", "/tmp/a b.txt", true},
    {"japanese", "/新ディレクトリ/ｷｬﾝｾﾙ", true},
    {"four-byte", "\xF0\x9F\x98\x80.txt", true},
    {"latin1 byte", "caf\xE9.txt", false},
    {"shift_jis", "\x83\x65\x83\x58\x83\x67.txt", false},
    {"truncated sequence", "a\xE3\x81", false},
    {"overlong slash",
     "a\xC0\xAF"
     "b",
     false},
    {"encoded surrogate", "\xED\xA0\x80", false},
    {"above U+10FFFF", "\xF4\x90\x80\x80", false},
    {"lone continuation then valid", "\x80\xE6\x96\xB0", false},
    {"nul inside", std::string("a\0b", 3), true},
};

} // namespace

TEST(TextConversion, BytesSurviveTheTripThroughAText) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const QString shown = ui::DisplayText(c.bytes);
        EXPECT_EQ(ui::TextBytes(shown), c.bytes);
        const QString utf8 = QString::fromUtf8(c.bytes.data(), qsizetype(c.bytes.size()));
        // fromUtf8 replaces bad bytes with U+FFFD and so loses them. For invalid input the shown
        // text must therefore differ from it, or the way back could not work.
        EXPECT_EQ(shown == utf8, c.valid);
    }
}

TEST(TextConversion, ValidPartsStayReadableAroundABadByte) {
    // The bad byte takes exactly one QChar: 新 is at index 0, the byte's substitute at 1, and ".c"
    // begins at 2.
    EXPECT_EQ(ui::DisplayText("新\xFF.c").left(1), QString("新"));
    EXPECT_EQ(ui::DisplayText("新\xFF.c").mid(2), QString(".c"));
}

TEST(TextConversion, TypedTextBecomesUtf8) {
    EXPECT_EQ(ui::TextBytes(QString("拡張子 *.txt")), "拡張子 *.txt");
    // A broken surrogate that no decoding produced is not a byte of the file system.
    EXPECT_EQ(ui::TextBytes(QString(QChar(0xD800))), "\xEF\xBF\xBD");
}

TEST(TextConversion, FileUrlsKeepEveryByteOfThePath) {
    for (const char* path : {"/tmp/Result.txt", "/tmp/a b#c?d%e.txt", "/設定/結果.txt"}) {
        EXPECT_EQ(ui::LocalFileUrl(path), QUrl::fromLocalFile(QString::fromUtf8(path))) << path;
    }
    // An address of a relative path would name a host: the path is made absolute.
    EXPECT_EQ(ui::LocalFileUrl("relcfg/Result.txt"),
              QUrl::fromLocalFile(QDir::current().filePath("relcfg/Result.txt")));
    const QUrl latin1 = ui::LocalFileUrl("/tmp/caf\xE9 1.txt");
    // The lone byte E9 becomes %E9. Going through a decoded é would give %C3%A9, the address of
    // another file.
    EXPECT_EQ(latin1.toEncoded(), "file:///tmp/caf%E9%201.txt");
    EXPECT_TRUE(latin1.isLocalFile());
}

namespace {

struct LineCase {
    const char* name;
    std::string bytes;
    platform::TextEncoding encoding;
    QString expected;
};

} // namespace

TEST(TextConversion, LinesReadInTheirFilesEncoding) {
    using platform::TextEncoding;
    // Some cases hang on byte counts. In Shift_JIS 83 5C is the one character ソ, though 5C alone
    // is a backslash. The unassigned pair 81 AD gives a single U+FFFD, whereas the stray bytes 80
    // and FD give one each. In EUC-JP 8E B6 is a two-byte half-width katakana and 8F B0 A1 a
    // three-byte character.
    const LineCase cases[] = {
        {"UTF-8", "日本語 *.txt", TextEncoding::Utf8, "日本語 *.txt"},
        {"UTF-8 BOM not shown",
         "\xEF\xBB\xBF"
         "日本",
         TextEncoding::Utf8Bom, "日本"},
        {"UTF-8 BOM file, later line", "abc", TextEncoding::Utf8Bom, "abc"},
        {"UTF-8 BOM file, bad byte shown", "a\xFF", TextEncoding::Utf8Bom, "a\uFFFD"},
        {"Shift_JIS", "\x93\xFA\x96\x7B\x8C\xEA", TextEncoding::ShiftJis, "日本語"},
        {"Shift_JIS half-width katakana", "\xB6\xC0\xB6\xC5", TextEncoding::ShiftJis, "ｶﾀｶﾅ"},
        {"Shift_JIS 0x5C trail bytes", "\x83\x5C\x95\x5C", TextEncoding::ShiftJis, "ソ表"},
        {"Shift_JIS NEC and IBM rows", "\x87\x40\x87\x82\xED\x40\xFA\x40\xFC\x4B",
         TextEncoding::ShiftJis, "①№纊ⅰ黑"},
        {"Shift_JIS unassigned character",
         "a\x81\xAD"
         "b",
         TextEncoding::ShiftJis, "a\uFFFDb"},
        {"Shift_JIS lead byte at the end", "a\x82", TextEncoding::ShiftJis, "a\uFFFD"},
        {"Shift_JIS bad bytes, one U+FFFD each", "\x93\xFA\x80\xFD\x96\x7B", TextEncoding::ShiftJis,
         "日\uFFFD\uFFFD本"},
        {"UTF-8 bad bytes, one U+FFFD each", "日\xE6\x97本\xFF", TextEncoding::Utf8,
         "日\uFFFD\uFFFD本\uFFFD"},
        {"EUC-JP", "\xC6\xFC\xCB\xDC\xB8\xEC\x8E\xB6\x8F\xB0\xA1", TextEncoding::EucJp,
         "日本語ｶ丂"},
        {"EUC-JP bad byte", "\xC6\xFC\xFF\xCB\xDC", TextEncoding::EucJp, "日\uFFFD本"},
        {"Latin-1", "caf\xE9 \xFF", TextEncoding::Latin1, "café ÿ"},
        {"NUL kept", std::string("a\0b", 3), TextEncoding::Utf8, QString("a") + QChar(0) + "b"},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(ui::DecodeLine(c.bytes, c.encoding), c.expected) << c.name;
    }
}

TEST(TextConversion, NamesShowShiftJisComponentsAndEscapeTheRest) {
    // The decoding is chosen for each path component, so a UTF-8 folder and an undecodable name
    // can stand in one path. 83 65 83 58 83 67 reads as テスト, but a final E9 or 82 is a Shift_JIS
    // lead byte without its second byte and is shown as an escape. U+202E is escaped because it
    // would reverse the display of the text after it.
    const struct {
        std::string bytes;
        QString shown;
    } cases[] = {
        {"/新/ｱ.txt", "/新/ｱ.txt"},
        {"/sjis/\x83\x65\x83\x58\x83\x67.txt", "/sjis/テスト.txt"},
        {"/utf8/\xE6\x96\xB0/caf\xE9", "/utf8/新/caf\\xe9"},
        {"/a\x82", "/a\\x82"},
        // Controls show as escapes, in every decoding, and before any decoding.
        {"/rlo-\u202Etxt.exe", "/rlo-\\u202Etxt.exe"},
        {"/x\n/\x83\x65\x83\x58\x83\x67\r", "/x\\n/テスト\\r"},
        {"/bell\a\xff", "/bell\\x07\\xff"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui::NameDisplayText(c.bytes), c.shown) << c.bytes;
    }
}

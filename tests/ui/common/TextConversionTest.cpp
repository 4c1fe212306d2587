#include "TextConversion.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    std::string bytes;
    bool valid; // shown as QString::fromUtf8 shows it
};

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
        EXPECT_EQ(shown == utf8, c.valid);
    }
}

TEST(TextConversion, ValidPartsStayReadableAroundABadByte) {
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
    const QUrl latin1 = ui::LocalFileUrl("/tmp/caf\xE9 1.txt");
    EXPECT_EQ(latin1.toEncoded(), "file:///tmp/caf%E9%201.txt");
    EXPECT_TRUE(latin1.isLocalFile());
}

/*
 * Checks the two ways EscapeName renders a file name, each against a table of names and expected
 * text. Visible turns control and direction characters into escapes and leaves backslashes alone,
 * while ReportLine changes a name only when it holds a line break.
 */
#include "platform/NameEscape.h"

#include <gtest/gtest.h>

using platform::EscapeName;
using platform::NameEscape;

namespace {

TEST(NameEscapeTest, ControlsAndBidiShowAsEscapes) {
    // Names are std::string because one holds a NUL byte: the length 9 covers "nul", the NUL,
    // "bell" and the bell character (3 + 1 + 4 + 1), where a plain literal would end after "nul".
    const struct {
        std::string name, shown;
    } cases[] = {
        {"/rlo-\u202Etxt.exe", "/rlo-\\u202Etxt.exe"},
        {"/x\npasswd", "/x\\npasswd"},
        {"a\rb\tc", "a\\rb\\tc"},
        {std::string("nul\0bell\a", 9) + "\x1b[31m\x7f", "nul\\x00bell\\x07\\x1b[31m\\x7f"},
        {"c1-\xc2\x85-\xc2\x9b", "c1-\\u0085-\\u009B"},
        {"\u200E\u200F\u202A\u202B\u202C\u202D\u2066\u2067\u2068\u2069\u061C",
         "\\u200E\\u200F\\u202A\\u202B\\u202C\\u202D\\u2066\\u2067\\u2068\\u2069\\u061C"},
        {"line\u2028para\u2029", "line\\u2028para\\u2029"},
        // Left alone: ordinary text, backslashes, bytes that are not UTF-8, other marks.
        {"テスト/a\\n b.txt", "テスト/a\\n b.txt"},
        {"\x83\x65\x83\x58\x83\x67\xff\xc2", "\x83\x65\x83\x58\x83\x67\xff\xc2"},
        {"zero\u200Bwidth\u00A0nbsp\u2030", "zero\u200Bwidth\u00A0nbsp\u2030"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeName(c.name, NameEscape::Visible), c.shown) << c.name;
    }
}

TEST(NameEscapeTest, OnlyNamesWithLineBreaksAreQuotedInAReport) {
    // A line feed or carriage return switches quoting on for the whole name; then quotes,
    // backslashes and tabs are escaped too, and byte 0x7f becomes octal \177. A tab alone does not
    // switch it on.
    const struct {
        std::string name, line;
    } cases[] = {
        {"/x\npasswd", "\"/x\\npasswd\""},
        {"/a\r", "\"/a\\r\""},
        {"/q\"u\\o\tte\x01\x7f\xff\n", "\"/q\\\"u\\\\o\\tte\\001\\177\xff\\n\""},
        {"/\u202Etxt.exe \"plain\" a\\b\t\xff", "/\u202Etxt.exe \"plain\" a\\b\t\xff"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeName(c.name, NameEscape::ReportLine), c.line) << c.name;
    }
}

} // namespace

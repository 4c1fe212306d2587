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

// In a report, a name that could drive a terminal or read as two entries is quoted as git
// quotes it; every other name, non-ASCII and bytes that are not UTF-8 included, stays byte
// for byte. In a diff header, also what patch would misread: it takes a name up to the tab,
// without a space at either end.
TEST(NameEscapeTest, NamesThatNeedItAreQuoted) {
    constexpr NameEscape report = NameEscape::ReportLine;
    constexpr NameEscape header = NameEscape::DiffHeader;
    const struct {
        NameEscape how;
        std::string name, written;
    } cases[] = {
        {report, "/x\npasswd", "\"/x\\npasswd\""},
        {report, "/a\r", "\"/a\\r\""},
        {report, "/q\"u\\o\tte\x01\x7f\xff\n", "\"/q\\\"u\\\\o\\tte\\001\\177\xff\\n\""},
        {report, "/\x1b[31mred", "\"/\\033[31mred\""},
        {report, "/tab\there", "\"/tab\\there\""},
        {report, "/\u202Etxt.exe", "\"/\\342\\200\\256txt.exe\""},
        {report, "/\u2066x\u2069 \xc2\x9b", "\"/\\342\\201\\246x\\342\\201\\251 \\302\\233\""},
        {report, "/テスト \"plain\" a\\b \xff\u200B", "/テスト \"plain\" a\\b \xff\u200B"},
        {report, " spaced ", " spaced "},
        {report, "", ""},
        {header, "o/a ", "\"o/a \""},
        {header, " b", "\" b\""},
        {header, "o/a b", "o/a b"},
        {header, "o/x\\y", "\"o/x\\\\y\""},
        {header, "o/\"q\"", "\"o/\\\"q\\\"\""},
        {header, "o/\u202Ec", "\"o/\\342\\200\\256c\""},
        {header, "o/テスト", "o/テスト"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeName(c.name, c.how), c.written) << c.name;
    }
}

} // namespace

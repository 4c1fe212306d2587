#include "linediff/internal/LineDiffStages.h"
#include "tests/linediff/ReferenceDiff.h"
#include "tests/support/TempDir.h"
#include "tests/support/Utf16Bytes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace linediff;

namespace {

using namespace std::string_literals;

std::vector<std::string> NewLinesOf(const LineDiffStages& diff) {
    std::vector<std::string> lines;
    for (uint32_t i = 0; i < diff.NewCount(); ++i) {
        lines.emplace_back(diff.NewLines()[i]);
    }
    return lines;
}

struct ReadCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

TEST(LineDiffLoadTest, ReadsLinesInTextMode) {
    const ReadCase cases[] = {
        {"empty file", "", {}},
        {"final line feed adds no line", "a\nb\n", {"a", "b"}},
        {"last line without line feed", "a\nb", {"a", "b"}},
        {"two line feeds make an empty line", "a\n\nb\n", {"a", "", "b"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"lone CR stays", "a\rb\n\r", {"a\rb", "\r"}},
        {"CR LF alone, a last CR stays", "\r\n\r\nx\r", {"", "", "x\r"}},
        {"NUL kept inside the line", "a\0b\n"s, {"a\0b"s}},
        {"0x1A is an ordinary byte", "a\x1a\nb\n", {"a\x1a", "b"}},
        {"long line", std::string(100000, 'x') + "\n", {std::string(100000, 'x')}},
    };
    TempDir dir;
    makeFile(dir / "old", "");
    for (const ReadCase& c : cases) {
        makeFile(dir / "new", c.bytes);
        LineDiffStages diff;
        ASSERT_TRUE(diff.LoadFiles(dir / "new", dir / "old")) << c.name;
        EXPECT_EQ(NewLinesOf(diff), c.lines) << c.name;
        EXPECT_EQ(diff.OldCount(), 0u) << c.name;
    }
}

TEST(LineDiffLoadTest, CrLfAndLfFilesAreTheSame) {
    TempDir dir;
    makeFile(dir / "new", "a\r\nb\r\nc");
    makeFile(dir / "old", "a\nb\nc\n");
    LineDiffStages diff;
    ASSERT_TRUE(diff.LoadFiles(dir / "new", dir / "old"));
    diff.BuildText();
    EXPECT_EQ(diff.Text(), "\n     1     1 | a\n     2     2 | b\n     3     3 | c\n");
}

// Files that share their first bytes share the lines that end within them; a line that
// runs on past them, or the last line without its line feed, must still be compared.
TEST(LineDiffLoadTest, SharedFirstBytesShareOnlyTheLinesEndedWithinThem) {
    const std::pair<std::string, std::string> pairs[] = {
        {"a\nb", "a\nbc\n"},
        {"a\nb", "a\nb\n"},
        {"a\r\nb\n", "a\r"},
        {"a\r\nb\n", "a\r\nb"},
        {"a\n" + std::string(600, 'x'), "a\n" + std::string(600, 'x') + "y\n"},
        {std::string(300, 'x') + "\n\n", std::string(300, 'x') + "\n"},
    };
    TempDir dir;
    for (const auto& [newBytes, oldBytes] : pairs) {
        for (bool swapped : {false, true}) {
            makeFile(dir / "new", swapped ? oldBytes : newBytes);
            makeFile(dir / "old", swapped ? newBytes : oldBytes);
            LineDiffStages diff;
            ASSERT_TRUE(diff.LoadFiles(dir / "new", dir / "old"));
            std::vector<std::string> oldLines;
            for (uint32_t i = 0; i < diff.OldCount(); ++i) {
                oldLines.emplace_back(diff.OldLines()[i]);
            }
            ReferenceDiff reference(NewLinesOf(diff), oldLines);
            diff.BuildText();
            EXPECT_EQ(diff.Text(), reference.BuildText()) << newBytes.substr(0, 8) << swapped;
        }
    }
}

// A copy takes the lines of the file it equals; lines that were given, not read, have no
// line ends to take, so a file of their bytes is split as any other.
TEST(LineDiffLoadTest, ACopyHasTheLinesOfTheFileItEquals) {
    TempDir dir;
    makeFile(dir / "new", "a\r\nb\n\nc");
    makeFile(dir / "old", "a\r\nb\n\nc");
    LineDiffStages diff;
    ASSERT_TRUE(diff.LoadFiles(dir / "new", dir / "old"));
    EXPECT_EQ(NewLinesOf(diff), (std::vector<std::string>{"a", "b", "", "c"}));
    ASSERT_EQ(diff.OldCount(), 4u);
    EXPECT_EQ(diff.OldLines()[0], "a");
    EXPECT_EQ(diff.OldLines()[3], "c");

    makeFile(dir / "old", "ab");
    diff.SetLines({"a", "b"}, {});
    ASSERT_TRUE(diff.LoadOldFile(dir / "old"));
    ASSERT_EQ(diff.OldCount(), 1u);
    EXPECT_EQ(diff.OldLines()[0], "ab");
}

TEST(LineDiffLoadTest, FailsWhenAFileCannotBeOpened) {
    TempDir dir;
    makeFile(dir / "file", "a\nb\n");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
    const char* absent[] = {"missing", "fifo", ""};
    for (const char* name : absent) {
        LineDiffStages newFails;
        EXPECT_FALSE(newFails.LoadFiles(dir / name, dir / "file")) << name;
        EXPECT_EQ(newFails.NewCount(), 0u);
        EXPECT_EQ(newFails.OldCount(), 0u);

        LineDiffStages oldFails;
        EXPECT_FALSE(oldFails.LoadFiles(dir / "file", dir / name)) << name;
        EXPECT_EQ(NewLinesOf(oldFails), (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(oldFails.OldCount(), 0u);
    }
}

} // namespace

// UTF-16 text ends its lines at the unit U+000A, with a CR LF taken whole, and nowhere
// else: not at the byte 0x0A of 上 (U+4E0A) or of Ċ (U+010A), and a final line feed leaves
// no empty line after it. With or without the byte-order mark, in either order.
TEST(LineDiffLoadTest, Utf16LinesEndAtTheLineFeedsOfTheirUnits) {
    const std::u16string_view text = u"abc\r\n日本\n\nx上Ċ\r\nend\n";
    const std::u16string_view lines[] = {u"abc", u"日本", u"", u"x上Ċ", u"end"};
    for (const bool littleEndian : {true, false}) {
        for (const std::u16string_view bom : {std::u16string_view(u"\uFEFF"), std::u16string_view()}) {
            LineList list;
            list.Load(Utf16Bytes(bom, littleEndian) + Utf16Bytes(text, littleEndian));
            list.SplitUtf16(littleEndian);
            ASSERT_EQ(list.Count(), std::size(lines)) << littleEndian;
            for (uint32_t i = 0; i < list.Count(); ++i) {
                const std::string expected =
                    Utf16Bytes(i == 0 ? std::u16string(bom) + std::u16string(lines[0])
                                      : std::u16string(lines[i]),
                               littleEndian);
                EXPECT_EQ(list[i], expected) << littleEndian << " line " << i;
            }
        }
    }
    // A last line without its line feed, and a byte left over, stay in the last line.
    LineList odd;
    odd.Load(Utf16Bytes(u"a\nb", true) + "x");
    odd.SplitUtf16(true);
    ASSERT_EQ(odd.Count(), 2u);
    EXPECT_EQ(odd[1], "b\0x"s);
}

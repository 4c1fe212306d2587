#include "engine/FilesEqual.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

using platform::PresentFile;

TEST(FilesEqualTest, ComparesTheBytesToTheEnd) {
    const std::string block(4096, 'q');
    std::string big(300000, 'z');
    std::string bigLastDiffers = big;
    bigLastDiffers.back() = 'y';
    const struct {
        const char* name;
        std::string first;
        std::string second;
        bool equal;
    } cases[] = {
        {"both empty", "", "", true},
        {"empty and not", "", "a", false},
        {"same text", "abc\n", "abc\n", true},
        {"same size, other bytes", "abc\n", "abd\n", false},
        {"one block each", block, block, true},
        {"a block and one byte more", block, block + "q", false},
        {"large and equal", big, big, true},
        {"large, last byte differs", big, bigLastDiffers, false},
        {"NUL and 0x1A are bytes", std::string("a\0\x1a", 3), std::string("a\0\x1b", 3), false},
    };
    for (const auto& c : cases) {
        TempDir dir;
        makeFile(dir / "first", c.first);
        makeFile(dir / "second", c.second);
        PresentFile first(dir / "first");
        PresentFile second(dir / "second");
        ASSERT_TRUE(first.IsOpen() && second.IsOpen());
        EXPECT_EQ(FilesEqual(first, second), c.equal) << c.name;
        PresentFile again1(dir / "first");
        PresentFile again2(dir / "second");
        EXPECT_EQ(SameContents(again2, again1), c.equal) << c.name;
    }
}

// /proc/self/mem is a regular file whose first read fails (nothing is mapped at address
// 0): two read errors are a difference, never equal contents.
TEST(FilesEqualTest, AReadErrorIsADifference) {
    TempDir dir;
    makeFile(dir / "empty", "");
    PresentFile first("/proc/self/mem");
    PresentFile second("/proc/self/mem");
    PresentFile empty(dir / "empty");
    ASSERT_TRUE(first.IsOpen() && second.IsOpen());
    char byte;
    ASSERT_LT(PresentFile("/proc/self/mem").Read(&byte, 1), 0);
    EXPECT_FALSE(FilesEqual(first, second));
    PresentFile third("/proc/self/mem");
    EXPECT_FALSE(FilesEqual(empty, third));
}

// Without the CR of each CR LF line end, on either side, anywhere (also where it falls
// at the end of a read block); no other byte, and no file that is not text, is spared.
TEST(FilesEqualTest, TextAcrossLineEndsLeavesOutOnlyTheCrOfCrLf) {
    std::string lines;
    for (int i = 0; i < 20000; ++i) {
        lines += "line " + std::to_string(i) + "\n";
    }
    std::string crlf;
    for (char c : lines) {
        crlf += c == '\n' ? "\r\n" : std::string(1, c);
    }
    // A CR LF that the first read block of 64 KiB cuts between its two bytes.
    const std::string cut = std::string(65535, 'x') + "\r\n" + "y\r\n";
    const std::string cutLf = std::string(65535, 'x') + "\n" + "y\n";
    const struct {
        const char* name;
        std::string first;
        std::string second;
        bool same;
    } cases[] = {
        {"CR LF against LF", "a\r\nb\r\n", "a\nb\n", true},
        {"mixed, either side", "a\r\nb\nc\r\n", "a\nb\r\nc\n", true},
        {"long files", crlf, lines, true},
        {"a CR LF cut by the read block", cut, cutLf, true},
        {"the final line feed counts", "a\r\n", "a", false},
        {"a lone CR counts", "a\rb\n", "ab\n", false},
        {"a CR at the end counts", "a\r", "a", false},
        {"CR CR LF keeps one CR", "a\r\r\n", "a\n", false},
        {"CR CR LF against CR LF", "a\r\r\n", "a\r\n", false},
        {"other bytes", "a\r\nb\r\n", "a\nc\n", false},
        {"one longer", crlf + "more\r\n", lines, false},
        {"binary files are not text", std::string("\0a\r\n", 4), std::string("\0a\n", 3), false},
        {"empty files", "", "", true},
    };
    for (const auto& c : cases) {
        TempDir dir;
        makeFile(dir / "first", c.first);
        makeFile(dir / "second", c.second);
        for (bool swapped : {false, true}) {
            PresentFile first(dir / (swapped ? "second" : "first"));
            PresentFile second(dir / (swapped ? "first" : "second"));
            // As the pass does it: after the byte comparison has read both.
            SameContents(first, second);
            CompareTrouble trouble;
            EXPECT_EQ(SameTextAcrossLineEnds(first, second, &trouble), c.same)
                << c.name << (swapped ? ", swapped" : "");
            EXPECT_EQ(trouble.firstError + trouble.secondError, 0) << c.name;
        }
    }
}

} // namespace

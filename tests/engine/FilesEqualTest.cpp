#include "engine/FilesEqual.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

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

} // namespace

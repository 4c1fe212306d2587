/*
 * Checks how lines are split into patterns and exclusions, and how the exclusions then match
 * names. A leading "!" makes a line an exclusion, and a closing slash makes it one for directories
 * instead of files.
 */
#include "platform/PatternList.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

TEST(PatternListTest, SplitsPatternsFromExclusions) {
    // Exclusions without any pattern bring in "*", but a bare "!" or "!/" names nothing and leaves
    // all three lists empty. In a pattern the escaping backslash is removed, so \!keep gives
    // !keep, while an exclusion keeps it.
    const struct {
        const char* name;
        Lines lines;
        Lines patterns, files, directories;
    } cases[] = {
        {"a list without \"!\" stays as it is",
         {"*.c", "*", " x", "a!"},
         {"*.c", "*", " x", "a!"},
         {},
         {}},
        {"files and directories",
         {"*", "!*.o", "!node_modules/", "!.git/"},
         {"*"},
         {"*.o"},
         {"node_modules", ".git"}},
        {"exclusions alone compare every other file",
         {"!*.o", "!build/"},
         {"*"},
         {"*.o"},
         {"build"}},
        {"the escape names files beginning with \"!\"",
         {"\\!keep", "!\\!x"},
         {"!keep"},
         {"\\!x"},
         {}},
        {"a \"!\" alone excludes nothing", {"!", "!/"}, {}, {}, {}},
        {"an empty list compares nothing", {}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        platform::PatternList list = platform::PatternList::FromLines(c.lines);
        EXPECT_EQ(list.patterns, c.patterns) << c.name;
        EXPECT_EQ(list.excludedFiles, c.files) << c.name;
        EXPECT_EQ(list.excludedDirectories, c.directories) << c.name;
    }
}

TEST(PatternListTest, ExclusionsMatchNamesByTheSearchWildcards) {
    // The closing slash is not stored, so directories are asked for by bare name; cache? takes
    // exactly one more character, as in cache1.
    platform::PatternList list = platform::PatternList::FromLines({"!*.o", "!build/", "!cache?/"});
    EXPECT_TRUE(list.ExcludesFile("main.o"));
    EXPECT_FALSE(list.ExcludesFile("main.c"));
    EXPECT_FALSE(list.ExcludesFile("build")) << "a directory exclusion leaves files alone";
    EXPECT_TRUE(list.ExcludesDirectory("build"));
    EXPECT_TRUE(list.ExcludesDirectory("cache1"));
    EXPECT_FALSE(list.ExcludesDirectory("x.o")) << "a file exclusion leaves directories alone";
    EXPECT_FALSE(list.ExcludesDirectory("Build")) << "case counts";
}

} // namespace

/*
 * Checks where the pattern file lies and how it is read and saved, with real files in a TempDir
 * wherever content matters. A file that cannot be opened gives the single pattern *, whereas an
 * empty one gives no patterns at all. Saving and loading must agree, so one test writes a list and
 * reads it back.
 */
#include "platform/PatternFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

using platform::LoadPatterns;
using platform::PatternFilePaths;
using platform::PatternFilePathsFor;
using platform::SavePatterns;

namespace {

using Patterns = std::vector<std::string>;

// Only the last extension of the file name is replaced, so tool.v2.bin gives tool.v2.exp, and a
// name without one gets .exp appended. The report keeps a fixed name in the same directory.
TEST(PatternFileTest, DerivesThePathsFromTheExecutablePath) {
    const struct {
        const char* executable;
        const char* patternFile;
        const char* reportFile;
    } cases[] = {
        {"/cfg/dirsift", "/cfg/dirsift.exp", "/cfg/Result.txt"},
        {"/x/tool.bin", "/x/tool.exp", "/x/Result.txt"},
        {"/x/tool.v2.bin", "/x/tool.v2.exp", "/x/Result.txt"},
        // A dot in a directory name is never cut at.
        {"/home/a.b/dirsift", "/home/a.b/dirsift.exp", "/home/a.b/Result.txt"},
        {"dirsift", "dirsift.exp", "Result.txt"},
    };
    for (const auto& c : cases) {
        platform::PatternFiles files = PatternFilePathsFor(c.executable);
        EXPECT_EQ(files.patternFile, c.patternFile) << c.executable;
        EXPECT_EQ(files.reportFile, c.reportFile) << c.executable;
    }
}

TEST(PatternFileTest, PathsLieInTheSettingsDirectory) {
    TempDir dir;
    ::setenv("DIRSIFT_CONFIG_DIR", dir.Path().c_str(), 1);
    // The variable is read during this call and belongs to the whole process, so it is removed
    // before the checks and later tests do not see it.
    platform::PatternFiles files = PatternFilePaths();
    ::unsetenv("DIRSIFT_CONFIG_DIR");
    EXPECT_EQ(files.patternFile, dir / "dirsift.exp");
    EXPECT_EQ(files.reportFile, dir / "Result.txt");
}

TEST(PatternFileTest, ReadsPatternsLineByLine) {
    // Lines are read in pieces of at most 255 bytes, so 300 bytes split exactly where a turns into
    // b. With 254 bytes the CR is the 255th and ends the first piece; it must still be dropped,
    // and the lone LF that follows must not add an empty pattern.
    const std::string long300 = std::string(255, 'a') + std::string(45, 'b');
    const std::string cr254 = std::string(254, 'c');
    const struct {
        const char* name;
        std::string file;
        Patterns expected;
    } cases[] = {
        {"empty file", "", {}},
        {"blank and comment lines only", "\n\r\n# c\n#\n", {}},
        {"file order, no final LF", "*.c\n*.h\n#x\n\nMakefile", {"*.c", "*.h", "Makefile"}},
        {"blank before # makes a pattern", " #x\n", {" #x"}},
        {"# inside a pattern", "a#b\n", {"a#b"}},
        {"CR CR LF all go, the space stays", "a \r\r\n", {"a "}},
        {"LF CR in any order", "a\n\r\nb\r", {"a", "b"}},
        {"tabs and spaces stay", "\t*.c \n", {"\t*.c "}},
        {"300 bytes make two pieces",
         long300 + "\n",
         {std::string(255, 'a'), std::string(45, 'b')}},
        {"CR at the end of a piece", cr254 + "\r\n", {cr254}},
        {"a piece ends at a NUL byte", std::string("a\0b\nc\n", 6), {"a", "c"}},
        {"bytes that are not UTF-8", "\xff*.c\n", {"\xff*.c"}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        makeFile(dir / "dirsift.exp", c.file);
        EXPECT_EQ(LoadPatterns(dir / "dirsift.exp"), c.expected) << c.name;
    }
}

TEST(PatternFileTest, AFileThatCannotBeOpenedGivesStar) {
    TempDir dir;
    makeDir(dir / "directory");
    // Nobody writes to this fifo, so a plain blocking open for reading would hang the test instead
    // of giving the star.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    for (const char* name : {"missing", "directory", "fifo"}) {
        EXPECT_EQ(LoadPatterns(dir / name), Patterns{"*"}) << name;
    }
    struct stat st;
    EXPECT_NE(::stat((dir / "missing").c_str(), &st), 0) << "nothing is created";
}

TEST(PatternFileTest, SavesOnePatternPerLineAndReadsThemBack) {
    TempDir dir;
    // Neither cfg nor sub exists yet, so saving has to create both directories.
    std::string path = dir / "cfg/sub/dirsift.exp";
    const Patterns patterns = {"*.c", " spaced ", "\xff.h"};
    ASSERT_TRUE(SavePatterns(path, patterns));
    EXPECT_EQ(readFile(path), "*.c\n spaced \n\xff.h\n");
    EXPECT_EQ(LoadPatterns(path), patterns);

    // An empty list replaces the earlier content with an empty file, which loads as no patterns
    // and not as the star.
    ASSERT_TRUE(SavePatterns(path, {}));
    EXPECT_EQ(readFile(path), "");
    EXPECT_EQ(LoadPatterns(path), Patterns{});
}

TEST(PatternFileTest, SaveFailureLeavesTheOldFileAndSetsErrno) {
    TempDir dir;
    makeFile(dir / "blocker", "not a directory");
    // Zeroed so that a nonzero value afterwards comes from the failed save. The first failure has
    // a regular file where a directory is needed, the second a directory where the file should go.
    errno = 0;
    EXPECT_FALSE(SavePatterns(dir / "blocker/dirsift.exp", {"*"}));
    EXPECT_NE(errno, 0);

    makeDir(dir / "dirsift.exp");
    errno = 0;
    EXPECT_FALSE(SavePatterns(dir / "dirsift.exp", {"*"}));
    EXPECT_NE(errno, 0);
    EXPECT_EQ(readFile(dir / "blocker"), "not a directory");
}

} // namespace

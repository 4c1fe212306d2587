#include "engine/DirInput.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

using namespace engine;

namespace {

TEST(DirInputTest, TrimsBlanksAndOneSeparatorThenAsksTheDirectorySearch) {
    TempDir dir;
    const std::string d = dir / "data";
    makeDir(d);
    makeDir(dir / "blank ");
    makeDir(dir / "back\\");
    makeDir(dir / "\xe3\x83\x87\xe3\x83\xbc\xe3\x82\xbf");
    makeFile(dir / "file.txt", "x");
    makeDir(dir / "w*?");
    makeFile(dir / "wx", "x");
    makeFile(dir / "wxy", "x");
    const struct {
        std::string entry;
        std::string expected;
    } cases[] = {
        {d, d},
        {"  " + d + "/", d},
        {"\t" + d + "\t", d},
        {d + "/ ", d},
        {d + " \t/", ""}, // the blank before the separator stays: "data " does not exist
        {dir / "blank /", dir / "blank "},
        {d + "//", ""},
        {"/", ""},
        {"   ", ""},
        {"", ""},
        {dir / "back\\", dir / "back\\"}, // a backslash is part of the name
        {dir / "\xe3\x83\x87\xe3\x83\xbc\xe3\x82\xbf/",
         dir / "\xe3\x83\x87\xe3\x83\xbc\xe3\x82\xbf"},
        {dir / "file.txt", ""},
        {dir / "missing", ""},
        // "*" and "?" are name characters: the entry must name the directory itself.
        {dir / "dat?", ""},
        {dir / "d*", ""},
        {dir / "w*?", dir / "w*?"},
        {dir / "w*?/", dir / "w*?"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NormalizeDirInput(c.entry), c.expected) << "[" << c.entry << "]";
    }
}

TEST(DirInputTest, StartChecksInTheirOrder) {
    const struct {
        const char* newRoot;
        const char* oldRoot;
        std::optional<RootRefusal> refusal;
    } cases[] = {
        {"", "", RootRefusal::NoDirectory},   {"/a", "", RootRefusal::NoDirectory},
        {"", "/a", RootRefusal::NoDirectory}, {"/a", "/a", RootRefusal::SameDirectories},
        {"/a", "/A", std::nullopt},           {"/a", "/a/b", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckRoots({c.newRoot, c.oldRoot}), c.refusal) << c.newRoot << " " << c.oldRoot;
    }
}

// A relative entry names a directory below the folder the run starts in; the root is
// that directory's absolute path, with a link on the way kept as it was named (the
// shell's $PWD included).
TEST(DirInputTest, RootsAreAbsoluteWithTheirLinksKept) {
    TempDir dir;
    makeDir(dir / "real/sub/new");
    ASSERT_EQ(::symlink((dir / "real").c_str(), (dir / "link").c_str()), 0);
    char previous[4096];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    const char* previousPwd = std::getenv("PWD");
    const std::string savedPwd = previousPwd != nullptr ? previousPwd : "";
    ASSERT_EQ(::chdir((dir / "link").c_str()), 0);
    ::setenv("PWD", (dir / "link").c_str(), 1);
    const std::string viaPwd = RootOfEntry(" sub/./new/");
    const std::string dot = RootOfEntry(".");
    const std::string up = RootOfEntry("sub/../sub/new");
    const std::string missing = RootOfEntry("nothing");
    ::setenv("PWD", "/", 1); // names another directory: the system's answer counts
    const std::string physical = RootOfEntry("sub/new");
    const std::string absolute = RootOfEntry(dir / "link/sub/new");
    ASSERT_EQ(::chdir(previous), 0);
    ::setenv("PWD", savedPwd.c_str(), 1);
    EXPECT_EQ(viaPwd, dir / "link/sub/new");
    EXPECT_EQ(dot, dir / "link");
    EXPECT_EQ(up, dir / "link/sub/../sub/new");
    EXPECT_EQ(missing, "");
    EXPECT_EQ(physical, std::filesystem::canonical(dir.Path()).string() + "/real/sub/new");
    EXPECT_EQ(absolute, dir / "link/sub/new");
}

// The merge root is checked after the other two: it must name a directory, and neither
// be one of the two roots nor lie inside one, by its text or through links.
TEST(DirInputTest, AMergeRootInsideTheComparedTreesIsRefused) {
    TempDir dir;
    for (const char* sub : {"new/sub", "old", "merge", "newer"}) {
        makeDir(dir / sub);
    }
    ASSERT_EQ(::symlink((dir / "new/sub").c_str(), (dir / "via-link").c_str()), 0);
    const std::string n = dir / "new";
    const std::string o = dir / "old";
    const struct {
        std::string mergeEntry;
        std::optional<RootRefusal> refusal;
    } cases[] = {
        {dir / "merge", std::nullopt},
        {dir / "newer", std::nullopt}, // shares the new root's first letters only
        {"", RootRefusal::NoMergeDirectory},
        {dir / "nothing", RootRefusal::NoMergeDirectory},
        {n, RootRefusal::MergeInsideRoot},
        {o + "/", RootRefusal::MergeInsideRoot},
        {dir / "new/sub", RootRefusal::MergeInsideRoot},
        {dir / "old/../new/sub", RootRefusal::MergeInsideRoot},
        {dir / "via-link", RootRefusal::MergeInsideRoot},
    };
    for (const auto& c : cases) {
        RunRequest request;
        EXPECT_EQ(PrepareRoots({n, o, c.mergeEntry}, request), c.refusal) << c.mergeEntry;
        EXPECT_EQ(request.roots.size(), 3u);
    }
    RunRequest request;
    EXPECT_EQ(PrepareRoots({"", o, n}, request), RootRefusal::NoDirectory) << "first check first";
    // The window takes a merge folder not made yet as one without files; a file is none.
    makeFile(dir / "file", "");
    EXPECT_EQ(PrepareRoots({n, o, " " + (dir / "later") + "/"}, request, MissingMerge::Empty),
              std::nullopt);
    EXPECT_EQ(request.Root(Side::Merge), dir / "later");
    EXPECT_EQ(PrepareRoots({n, o, dir / "file"}, request, MissingMerge::Empty),
              RootRefusal::NoMergeDirectory);
    EXPECT_EQ(PrepareRoots({n, o, dir / "new/later"}, request, MissingMerge::Empty),
              RootRefusal::MergeInsideRoot);
}

} // namespace

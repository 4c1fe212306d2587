#include "engine/DirInput.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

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
        EXPECT_EQ(CheckRoots(c.newRoot, c.oldRoot), c.refusal) << c.newRoot << " " << c.oldRoot;
    }
}

} // namespace

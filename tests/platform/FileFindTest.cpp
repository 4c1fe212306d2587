#include "platform/FileFind.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

using platform::FileFind;

namespace {

// Every entry of a search, sorted (the file system's order is not fixed), joined by "|",
// each marked "/" when IsDirectory says so.
std::string Search(const std::string& text) {
    std::vector<std::string> names;
    FileFind find;
    for (bool more = find.FindFile(text); more;) {
        more = find.FindNextFile();
        names.push_back(find.GetFileName() + (find.IsDirectory() ? "/" : ""));
    }
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& name : names) {
        joined += (joined.empty() ? "" : "|") + name;
    }
    return joined;
}

// Runs the search up to the entry named name; false when it does not come.
bool StepTo(FileFind& find, const std::string& text, const std::string& name) {
    for (bool more = find.FindFile(text); more;) {
        more = find.FindNextFile();
        if (find.GetFileName() == name) {
            return true;
        }
    }
    return false;
}

class FileFindTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"a.c", "b.c", "A.C", "ab.txt", ".hidden", "[ab].c", "back\\slash",
                                 "\xe3\x81\x82\xe3\x81\x84.c", "\xff\xfe.c"}) {
            makeFile(m_dir / name, "x");
        }
        makeDir(m_dir / "sub");
        ASSERT_EQ(::symlink("sub", (m_dir / "linkdir").c_str()), 0);
        ASSERT_EQ(::symlink("a.c", (m_dir / "linkfile").c_str()), 0);
        ASSERT_EQ(::symlink("nowhere", (m_dir / "dangling").c_str()), 0);
    }

    TempDir m_dir;
};

TEST_F(FileFindTest, MatchesWildcardsByTheirRules) {
    const struct {
        const char* pattern;
        std::string expected;
    } cases[] = {
        {"*", "../|./|.hidden|A.C|[ab].c|a.c|ab.txt|b.c|back\\slash|dangling|linkdir/|"
              "linkfile|sub/|\xe3\x81\x82\xe3\x81\x84.c|\xff\xfe.c"},
        {"*.c", "[ab].c|a.c|b.c|\xe3\x81\x82\xe3\x81\x84.c|\xff\xfe.c"},
        {"?.c", "a.c|b.c"},
        // One "?" is one character: a UTF-8 code point, or one byte that is not UTF-8.
        {"??.c", "\xe3\x81\x82\xe3\x81\x84.c|\xff\xfe.c"},
        {"*??.c", "[ab].c|\xe3\x81\x82\xe3\x81\x84.c|\xff\xfe.c"},
        {"\xe3\x81\x82?.c", "\xe3\x81\x82\xe3\x81\x84.c"},
        {"*.h*", ".hidden"},
        {"a*", "a.c|ab.txt"},
        {"*b*", "[ab].c|ab.txt|b.c|back\\slash|sub/"},
        {"*.C", "A.C"},
        {"[ab].c", "[ab].c"},
        {"a.c", "a.c"},
        {"back\\slash", "back\\slash"},
        {"dangling", "dangling"},
        {"linkdir", "linkdir/"},
        {".", "./"},
        {"missing", ""},
        {"missing*", ""},
        {"*.c.", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Search(m_dir / c.pattern), c.expected) << c.pattern;
    }
}

// A literal byte may stop inside a character ("\xc3" of "\xc3\xa9"), where a later "*"
// steps over other characters than an earlier one would: the first "*" must take
// "\xc3A" for the second to reach the "\xa9".
TEST(FileFindSplitCharacterTest, LiteralsInsideCharactersMatchAfterAnyStar) {
    TempDir dir;
    makeFile(dir / "\xc3\x41\xc3\xa9", "x");
    EXPECT_EQ(Search(dir / "*\xc3*\xa9"), "\xc3\x41\xc3\xa9");
    EXPECT_EQ(Search(dir / "\xc3?\xc3*"), "\xc3\x41\xc3\xa9");
    // A "*" takes whole characters, so a literal never starts inside one.
    EXPECT_EQ(Search(dir / "*\xa9"), "");
}

// What only looks like a character is bytes: an overlong form and an encoded surrogate
// are three characters each, a real one of three bytes one.
TEST(FileFindSplitCharacterTest, OnlyValidUtf8IsOneCharacter) {
    TempDir dir;
    for (const char* name : {"\xe0\x80\xaf", "\xed\xa0\x80", "\xe3\x81\x82"}) {
        makeFile(dir / name, "x");
    }
    EXPECT_EQ(Search(dir / "?"), "./|\xe3\x81\x82");
    EXPECT_EQ(Search(dir / "???"), "\xe0\x80\xaf|\xed\xa0\x80");
}

TEST_F(FileFindTest, TextEndingInSlashOrInMissingDirectoryYieldsNothing) {
    EXPECT_EQ(Search(m_dir.Path() + "/"), "");
    EXPECT_EQ(Search(m_dir / "sub/"), "");
    EXPECT_EQ(Search(m_dir / "missing/*"), "");
    EXPECT_EQ(Search(m_dir / "a.c/*"), "");
}

TEST_F(FileFindTest, FindNextFileTellsWhetherAnotherEntryFollows) {
    FileFind find;
    ASSERT_TRUE(find.FindFile(m_dir / "a.c"));
    EXPECT_FALSE(find.FindNextFile());
    EXPECT_EQ(find.GetFileName(), "a.c");
    EXPECT_FALSE(find.IsDirectory());

    ASSERT_TRUE(find.FindFile(m_dir / "?.c"));
    EXPECT_TRUE(find.FindNextFile());
    EXPECT_FALSE(find.FindNextFile());
    EXPECT_FALSE(find.FindNextFile());

    EXPECT_FALSE(find.FindFile(m_dir / "none*"));
    EXPECT_FALSE(find.FindNextFile());
}

TEST_F(FileFindTest, TellsLinksAndWhatTheyLeadTo) {
    FileFind find;
    const struct {
        const char* name;
        bool directory;
        bool link;
    } cases[] = {
        {"sub", true, false},      {"linkdir", true, true}, {"linkfile", false, true},
        {"dangling", false, true}, {"a.c", false, false},
    };
    for (const auto& c : cases) {
        // Through readdir (a wildcard) and through the named entry.
        for (std::string pattern : {std::string(c.name) + "*", std::string(c.name)}) {
            ASSERT_TRUE(StepTo(find, m_dir / pattern, c.name)) << pattern;
            EXPECT_EQ(find.IsDirectory(), c.directory) << pattern;
            EXPECT_EQ(find.IsLink(), c.link) << pattern;
        }
    }
}

TEST_F(FileFindTest, SearchesTheCurrentDirectoryWithoutSlash) {
    char previous[4096];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(::chdir(m_dir.Path().c_str()), 0);
    std::string found = Search("?.c");
    std::string named = Search("sub");
    ASSERT_EQ(::chdir(previous), 0);
    EXPECT_EQ(found, "a.c|b.c");
    EXPECT_EQ(named, "sub/");
}

} // namespace

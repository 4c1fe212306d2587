#include "engine/MergeCopyFrom.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

using platform::MergeOutcome;

namespace {

namespace fs = std::filesystem;

constexpr time_t kMemberTime = 1078617903;

// new.tar.gz, made by tar from a tree whose src/a.c has set-ID bits and a known time; the
// trash in the test's own $XDG_DATA_HOME.
class MergeCopyFromTest : public ::testing::Test {
protected:
    MergeCopyFromTest() {
        if (const char* old = std::getenv("XDG_DATA_HOME")) {
            m_oldDataHome = old;
        }
        ::setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
        makeFile(m_dir / "tree/src/a.c", "member text");
        makeFile(m_dir / "tree/README", "readme");
        ::chmod((m_dir / "tree/src/a.c").c_str(), 04754);
        const struct timespec times[2] = {{kMemberTime, 0}, {kMemberTime, 0}};
        ::utimensat(AT_FDCWD, (m_dir / "tree/src/a.c").c_str(), times, 0);
        const std::string command =
            "tar -czf '" + Archive() + "' -C '" + (m_dir / "tree") + "' src README";
        EXPECT_EQ(std::system(command.c_str()), 0);
        makeDir(m_dir / "merge");
    }
    ~MergeCopyFromTest() override {
        if (m_oldDataHome.empty()) {
            ::unsetenv("XDG_DATA_HOME");
        } else {
            ::setenv("XDG_DATA_HOME", m_oldDataHome.c_str(), 1);
        }
    }

    std::string Archive() const { return m_dir / "new.tar.gz"; }
    platform::MergeResult Copy(const std::string& relPath) const {
        return engine::CopyToMergeFrom(Archive() + relPath, m_dir / "merge", relPath, true);
    }

    TempDir m_dir;
    std::string m_oldDataHome;
};

TEST_F(MergeCopyFromTest, AMemberIsWrittenWithItsBytesModeAndTime) {
    const platform::MergeResult result = Copy("/src/a.c");
    ASSERT_EQ(result.outcome, MergeOutcome::Copied) << result.error;
    EXPECT_TRUE(result.attributesKept);
    EXPECT_EQ(readFile(m_dir / "merge/src/a.c"), "member text");
    struct stat st {};
    ASSERT_EQ(::stat((m_dir / "merge/src/a.c").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0754u) << "the set-ID bits stay behind, as for a file";
    EXPECT_EQ(st.st_mtim.tv_sec, kMemberTime);
}

TEST_F(MergeCopyFromTest, TheReplacedMergeFileGoesToTheTrash) {
    makeFile(m_dir / "merge/src/a.c", "merge text");
    ASSERT_EQ(Copy("/src/a.c").outcome, MergeOutcome::Copied);
    EXPECT_EQ(readFile(m_dir / "merge/src/a.c"), "member text");
    EXPECT_EQ(readFile(m_dir / "data/Trash/files/a.c"), "merge text");
}

TEST_F(MergeCopyFromTest, WhatIsNoFileOfTheArchiveCopiesNothing) {
    makeFile(m_dir / "merge/src/a.c", "merge text");
    for (const std::string relPath : {"/src/missing.c", "/src"}) {
        const platform::MergeResult result = Copy(relPath);
        EXPECT_EQ(result.outcome, MergeOutcome::SourceUnreadable) << relPath;
        EXPECT_NE(result.error, 0) << relPath;
    }
    EXPECT_EQ(readFile(m_dir / "merge/src/a.c"), "merge text");
    EXPECT_FALSE(fs::exists(m_dir / "data/Trash")) << "nothing was replaced";
}

} // namespace

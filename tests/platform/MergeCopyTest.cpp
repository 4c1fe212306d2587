#include "platform/MergeCopy.h"
#include "platform/TempFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using platform::CopyToMerge;

namespace {

namespace fs = std::filesystem;

// Every path below dir, sorted and joined, with the bytes of each file.
std::string Tree(const std::string& dir) {
    std::vector<std::string> lines;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        std::string line = entry.path().string().substr(dir.size());
        if (entry.is_symlink()) {
            line += " -> " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            line += " = " + readFile(entry.path().string());
        }
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    std::string joined;
    for (const std::string& line : lines) {
        joined += line + "\n";
    }
    return joined;
}

struct stat Stat(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

void SetTimes(const std::string& path, time_t mtime) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, {mtime, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// A mount of its own for one test (root only), undone before the directory goes.
class Mount {
public:
    Mount(const std::string& dir, const char* type, const char* options) : m_dir(dir) {
        m_ok = ::mount(type, dir.c_str(), type, 0, options) == 0;
    }
    // A view of source (a directory or a file) at dir.
    Mount(const std::string& source, const std::string& dir, bool readOnly) : m_dir(dir) {
        m_ok = ::mount(source.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0;
        if (m_ok && readOnly &&
            ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
                0) {
            ::umount2(dir.c_str(), MNT_DETACH);
            m_ok = false;
        }
    }
    ~Mount() {
        if (m_ok) {
            ::umount2(m_dir.c_str(), MNT_DETACH);
        }
    }
    bool Ok() const { return m_ok; }

private:
    std::string m_dir;
    bool m_ok = false;
};

// The trash lives in the test's directory, not in the home of whoever runs the tests.
class MergeCopyTest : public ::testing::Test {
protected:
    MergeCopyTest() {
        if (const char* old = std::getenv("XDG_DATA_HOME")) {
            m_oldDataHome = old;
        }
        UseDataHome(m_dir / "data");
        makeFile(m_dir / "new/src/a.c", "new text");
        ::chmod((m_dir / "new/src/a.c").c_str(), 0754);
        SetTimes(m_dir / "new/src/a.c", 1078617903);
    }
    ~MergeCopyTest() override {
        platform::s_beforeMergeRename = nullptr;
        platform::TempFile::AllowUnnamed(true);
        if (m_oldDataHome.empty()) {
            ::unsetenv("XDG_DATA_HOME");
        } else {
            ::setenv("XDG_DATA_HOME", m_oldDataHome.c_str(), 1);
        }
    }
    void UseDataHome(const std::string& dir) { ::setenv("XDG_DATA_HOME", dir.c_str(), 1); }
    std::string Source() const { return m_dir / "new/src/a.c"; }

    void ExpectCopied(const std::string& target) {
        EXPECT_EQ(readFile(target), "new text");
        struct stat st = Stat(target);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0754u);
        EXPECT_EQ(st.st_mtim.tv_sec, 1078617903);
        EXPECT_EQ(st.st_mtim.tv_nsec, 123456789);
    }

    TempDir m_dir;
    std::string m_oldDataHome;
};

TEST_F(MergeCopyTest, CopiesWithModeAndTime) {
    makeDir(m_dir / "merge/src");
    ASSERT_TRUE(CopyToMerge(Source(), m_dir / "merge/src/a.c"));
    ExpectCopied(m_dir / "merge/src/a.c");
    EXPECT_EQ(Tree(m_dir / "merge"), "/src\n/src/a.c = new text\n");
    EXPECT_FALSE(fs::exists(m_dir / "data/Trash/files")) << "nothing was replaced";
}

TEST_F(MergeCopyTest, SetIdBitsAreNotCopied) {
    ::chmod(Source().c_str(), 06754);
    makeDir(m_dir / "merge/src");
    ASSERT_TRUE(CopyToMerge(Source(), m_dir / "merge/src/a.c"));
    ExpectCopied(m_dir / "merge/src/a.c");
}

TEST_F(MergeCopyTest, AnOverwrittenFileGoesToTheTrash) {
    makeFile(m_dir / "merge/src/a.c", "merged text");
    makeFile(m_dir / "data/Trash/info/a.c.trashinfo", "taken by an earlier item");
    ASSERT_TRUE(CopyToMerge(Source(), m_dir / "merge/src/a.c"));
    ExpectCopied(m_dir / "merge/src/a.c");
    EXPECT_EQ(Tree(m_dir / "merge"), "/src\n/src/a.c = new text\n");
    EXPECT_EQ(readFile(m_dir / "data/Trash/files/a.c.2"), "merged text");
    const std::string info = readFile(m_dir / "data/Trash/info/a.c.2.trashinfo");
    char resolved[PATH_MAX];
    ASSERT_TRUE(::realpath((m_dir / "merge/src").c_str(), resolved));
    EXPECT_EQ(info.substr(0, info.find("DeletionDate=")),
              "[Trash Info]\nPath=" + std::string(resolved) + "/a.c\n");
    EXPECT_EQ(info.back(), '\n');
    EXPECT_EQ(info.size(), info.find("DeletionDate=") + 13 + 19 + 1) << info;
}

TEST_F(MergeCopyTest, NamesThatAreNotUtf8AreCopiedByteForByte) {
    const std::string name = "\x83\x65\x83\x58\x83\x67 %\xff.txt"; // テスト in Shift_JIS
    makeFile(m_dir / ("new/" + name), "sjis");
    makeFile(m_dir / ("merge/" + name), "old");
    ASSERT_TRUE(CopyToMerge(m_dir / ("new/" + name), m_dir / ("merge/" + name)));
    EXPECT_EQ(readFile(m_dir / ("merge/" + name)), "sjis");
    const std::string info = readFile(m_dir / ("data/Trash/info/" + name + ".trashinfo"));
    EXPECT_NE(info.find("/%83e%83X%83g%20%25%FF.txt\n"), std::string::npos) << info;
    EXPECT_EQ(readFile(m_dir / ("data/Trash/files/" + name)), "old");
}

TEST_F(MergeCopyTest, ALinkIsReplacedNeverWrittenThrough) {
    makeFile(m_dir / "elsewhere/a.c", "linked file");
    makeDir(m_dir / "merge/src");
    ASSERT_EQ(::symlink("../../elsewhere/a.c", (m_dir / "merge/src/a.c").c_str()), 0);
    ASSERT_EQ(::symlink("missing", (m_dir / "merge/src/b.c").c_str()), 0);
    ASSERT_TRUE(CopyToMerge(Source(), m_dir / "merge/src/a.c"));
    ASSERT_TRUE(CopyToMerge(Source(), m_dir / "merge/src/b.c"));
    ExpectCopied(m_dir / "merge/src/a.c");
    ExpectCopied(m_dir / "merge/src/b.c");
    EXPECT_EQ(readFile(m_dir / "elsewhere/a.c"), "linked file");
}

TEST_F(MergeCopyTest, WhatIsNotAFileIsNeverOpenedOrReplaced) {
    makeFile(m_dir / "merge/dir/inside", "x");
    ASSERT_EQ(::mkfifo((m_dir / "merge/fifo").c_str(), 0644), 0);
    const bool device = ::mknod((m_dir / "merge/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    makeFile(m_dir / "merge/file", "a file, not a directory");
    const std::string before = Tree(m_dir / "merge");
    for (const char* target : {"dir", "fifo", "null", "file/a.c", "missing/a.c"}) {
        if (std::string(target) == "null" && !device) {
            continue;
        }
        EXPECT_FALSE(CopyToMerge(Source(), m_dir / ("merge/" + std::string(target)))) << target;
    }
    EXPECT_EQ(Tree(m_dir / "merge"), before);
    EXPECT_TRUE(S_ISFIFO(Stat(m_dir / "merge/fifo").st_mode));
}

TEST_F(MergeCopyTest, ASourceThatIsNoFileCopiesNothing) {
    makeFile(m_dir / "merge/a.c", "kept");
    ASSERT_EQ(::mkfifo((m_dir / "new/fifo").c_str(), 0644), 0);
    for (const char* source : {"new/fifo", "new/src", "new/vanished.c"}) {
        EXPECT_FALSE(CopyToMerge(m_dir / source, m_dir / "merge/a.c")) << source;
        EXPECT_NE(errno, 0);
    }
    EXPECT_EQ(Tree(m_dir / "merge"), "/a.c = kept\n");
}

TEST_F(MergeCopyTest, AFailureBeforeTheRenameLeavesTheOldTargetAndNothingElse) {
    for (bool unnamed : {true, false}) {
        platform::TempFile::AllowUnnamed(unnamed);
        makeFile(m_dir / "merge/src/a.c", "merged text");
        std::string during;
        platform::s_beforeMergeRename = [&] {
            during = Tree(m_dir / "merge");
            return false;
        };
        EXPECT_FALSE(CopyToMerge(Source(), m_dir / "merge/src/a.c"));
        EXPECT_EQ(errno, EIO);
        if (!unnamed) {
            EXPECT_NE(during.find(".a.c.dirsift-tmp."), std::string::npos) << during;
        }
        EXPECT_EQ(Tree(m_dir / "merge"), "/src\n/src/a.c = merged text\n");
        EXPECT_FALSE(fs::exists(m_dir / "data/Trash/files/a.c"));
        EXPECT_FALSE(fs::exists(m_dir / "data/Trash/info/a.c.trashinfo"));
    }
}

TEST_F(MergeCopyTest, SameFileThroughOtherPaths) {
    makeDir(m_dir / "other");
    ASSERT_EQ(::symlink("new", (m_dir / "merge").c_str()), 0);
    ASSERT_EQ(::link(Source().c_str(), (m_dir / "other/hard.c").c_str()), 0);
    EXPECT_TRUE(platform::NameSameFile(Source(), m_dir / "merge/src/a.c"));
    EXPECT_TRUE(platform::NameSameFile(Source(), m_dir / "new/src/../src/a.c"));
    EXPECT_TRUE(platform::NameSameFile(Source(), m_dir / "other/hard.c"));
    EXPECT_FALSE(platform::NameSameFile(Source(), m_dir / "other/missing.c"));
    makeFile(m_dir / "other/a.c", "new text");
    EXPECT_FALSE(platform::NameSameFile(Source(), m_dir / "other/a.c"));
}

TEST_F(MergeCopyTest, DirectoryWalkCreatesTheRootAndEveryLevel) {
    platform::CreateMergeDirectories(m_dir / "merge", "/a/b/c.txt");
    EXPECT_EQ(Tree(m_dir / "merge"), "/a\n/a/b\n");
    platform::CreateMergeDirectories(m_dir / "merge", "/a/d/e.txt"); // a is there already
    platform::CreateMergeDirectories(m_dir / "merge", "/top.txt");
    EXPECT_EQ(Tree(m_dir / "merge"), "/a\n/a/b\n/a/d\n");
    makeFile(m_dir / "file", "x");
    platform::CreateMergeDirectories(m_dir / "file", "/a/b.txt");
    EXPECT_EQ(readFile(m_dir / "file"), "x");
}

// Root can write everywhere, so the failures of the disk itself are made real.
TEST_F(MergeCopyTest, AReadOnlyMergeTreeIsLeftAsItWas) {
    makeFile(m_dir / "store/src/a.c", "merged text");
    makeDir(m_dir / "merge");
    Mount readOnly(m_dir / "store", m_dir / "merge", true);
    if (!readOnly.Ok()) {
        GTEST_SKIP() << "mounting is not permitted here: " << std::strerror(errno);
    }
    EXPECT_FALSE(CopyToMerge(Source(), m_dir / "merge/src/a.c"));
    EXPECT_EQ(errno, EROFS);
    EXPECT_FALSE(CopyToMerge(Source(), m_dir / "merge/src/b.c"));
    EXPECT_EQ(Tree(m_dir / "store"), "/src\n/src/a.c = merged text\n");
}

TEST_F(MergeCopyTest, AFullDiskLeavesTheOldTargetAndNoTemporaryFile) {
    makeDir(m_dir / "merge");
    Mount small(m_dir / "merge", "tmpfs", "size=64k");
    if (!small.Ok()) {
        GTEST_SKIP() << "mounting is not permitted here: " << std::strerror(errno);
    }
    makeFile(m_dir / "merge/a.c", "merged text");
    makeFile(m_dir / "new/big.c", std::string(256 * 1024, 'x'));
    for (bool unnamed : {true, false}) {
        platform::TempFile::AllowUnnamed(unnamed);
        EXPECT_FALSE(CopyToMerge(m_dir / "new/big.c", m_dir / "merge/a.c"));
        EXPECT_EQ(errno, ENOSPC);
        EXPECT_EQ(Tree(m_dir / "merge"), "/a.c = merged text\n");
    }
}

// A mount point cannot be renamed over: the rename itself is refused.
TEST_F(MergeCopyTest, ARefusedRenameLeavesTheOldTargetAndTakesBackTheTrashedCopy) {
    makeFile(m_dir / "merge/a.c", "merged text");
    makeFile(m_dir / "mounted", "mounted text");
    Mount onTarget(m_dir / "mounted", m_dir / "merge/a.c", false);
    if (!onTarget.Ok()) {
        GTEST_SKIP() << "mounting is not permitted here: " << std::strerror(errno);
    }
    for (bool unnamed : {true, false}) {
        platform::TempFile::AllowUnnamed(unnamed);
        EXPECT_FALSE(CopyToMerge(Source(), m_dir / "merge/a.c"));
        EXPECT_EQ(errno, EBUSY);
        EXPECT_EQ(Tree(m_dir / "merge"), "/a.c = mounted text\n");
        EXPECT_EQ(Tree(m_dir / "data/Trash"), "/files\n/info\n");
    }
}

// The folders made on the way to the trash are private, as the trash itself is.
TEST_F(MergeCopyTest, TheHomeTrashIsMadePrivateWithEveryFolderOnItsWay) {
    makeDir(m_dir / "home");
    ::chmod((m_dir / "home").c_str(), 0755);
    UseDataHome(m_dir / "home/.local/share");
    makeFile(m_dir / "merge/a.c", "merged text");
    ASSERT_TRUE(CopyToMerge(Source(), m_dir / "merge/a.c"));
    EXPECT_EQ(readFile(m_dir / "home/.local/share/Trash/files/a.c"), "merged text");
    for (const char* dir : {"home/.local", "home/.local/share", "home/.local/share/Trash",
                            "home/.local/share/Trash/files", "home/.local/share/Trash/info"}) {
        EXPECT_EQ(Stat(m_dir / dir).st_mode & 07777, 0700u) << dir;
    }
    EXPECT_EQ(Stat(m_dir / "home").st_mode & 07777, 0755u) << "it was there before";
}

TEST_F(MergeCopyTest, AnotherVolumeKeepsTheOldFileInItsOwnTrash) {
    makeDir(m_dir / "merge");
    Mount volume(m_dir / "merge", "tmpfs", "size=1m");
    if (!volume.Ok()) {
        GTEST_SKIP() << "mounting is not permitted here: " << std::strerror(errno);
    }
    makeFile(m_dir / "merge/src/a.c", "merged text");
    ASSERT_TRUE(CopyToMerge(Source(), m_dir / "merge/src/a.c"));
    ExpectCopied(m_dir / "merge/src/a.c");
    const std::string trash = m_dir / ("merge/.Trash-" + std::to_string(::geteuid()));
    EXPECT_EQ(readFile(trash + "/files/a.c"), "merged text");
    EXPECT_EQ(readFile(trash + "/info/a.c.trashinfo").substr(0, 32),
              "[Trash Info]\nPath=src/a.c\nDeleti");
    EXPECT_EQ(Stat(trash).st_mode & 07777, 0700u);
}

TEST_F(MergeCopyTest, WithoutATrashTheOverwriteGoesAhead) {
    makeDir(m_dir / "merge");
    Mount volume(m_dir / "merge", "tmpfs", "size=1m");
    if (!volume.Ok()) {
        GTEST_SKIP() << "mounting is not permitted here: " << std::strerror(errno);
    }
    makeFile(m_dir / "blocked", "a file where the home trash would go");
    UseDataHome(m_dir / "blocked");
    makeFile(m_dir / ("merge/.Trash-" + std::to_string(::geteuid())), "not a directory");
    makeFile(m_dir / "merge/a.c", "merged text");
    ASSERT_TRUE(CopyToMerge(Source(), m_dir / "merge/a.c"));
    ExpectCopied(m_dir / "merge/a.c");
}

} // namespace

/*
 * Checks platform::GetFileInfo against real entries, most of them built in a TempDir owned by the
 * test: the facts of a regular file, and an empty result for what cannot be read as one. Modes,
 * times and sizes are set before the facts are asked for, so the expected values are exact. The
 * permission test may need a second process, which reports back through its exit status.
 */
#include "platform/FileInfo.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::GetFileInfo;

namespace {

TEST(FileInfoTest, FactsOfARegularFile) {
    TempDir dir;
    const time_t before = std::time(nullptr);
    makeFile(dir / "a.txt", std::string(1536, 'x'));
    // UTIME_OMIT leaves the access time alone; only the write time is set, to a fixed second.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {1078617903, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "a.txt").c_str(), times, 0), 0);
    ASSERT_EQ(::symlink("a.txt", (dir / "link").c_str()), 0);

    for (const char* name : {"a.txt", "link"}) {
        auto info = GetFileInfo(dir / name);
        ASSERT_TRUE(info) << name;
        EXPECT_EQ(info->size, 1536);
        EXPECT_EQ(info->lastWriteTime, 1078617903);
        // Recorded by most file systems, not by all.
        if (info->creationTime) {
            EXPECT_GE(*info->creationTime, before - 1);
            EXPECT_LE(*info->creationTime, std::time(nullptr) + 1);
        }
    }
}

// Root reads every file, so the look is taken by an ordinary user in a child process.
TEST(FileInfoTest, AnUnreadableFileHasNoFacts) {
    TempDir dir;
    // Others must be able to pass the directory, or the child would fail at the path instead of at
    // the file's mode.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    makeFile(dir / "secret", "x");
    ASSERT_EQ(::chmod((dir / "secret").c_str(), 0), 0);
    const std::string path = dir / "secret";
    if (::geteuid() != 0) {
        EXPECT_FALSE(GetFileInfo(path));
        return;
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        // Groups are given up before the user, because a process that has stopped being root may
        // not change them. _exit skips the clean-up that belongs to the parent.
        _exit(::setresgid(kNobody, kNobody, kNobody) != 0 ||
                      ::setresuid(kNobody, kNobody, kNobody) != 0
                  ? 2
              : GetFileInfo(path) ? 1
                                  : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the user could not be changed, 1: facts were given";
}

TEST(FileInfoTest, AFileSystemWithoutBirthTimesGivesTheOtherFacts) {
    auto info = GetFileInfo("/proc/version");
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->creationTime);
    EXPECT_GT(info->lastWriteTime, 0);
}

TEST(FileInfoTest, SizesPastFourGigabytesAreWhole) {
    TempDir dir;
    // 5 * 2^30 + 1 bytes: cut to 32 bits, the size would read 1073741825.
    makeSparseFile(dir / "big", 5368709121);
    auto info = GetFileInfo(dir / "big");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->size, 5368709121);
}

TEST(FileInfoTest, WhatCannotBeOpenedAsAFileHasNoFacts) {
    TempDir dir;
    makeDir(dir / "dir");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0); // no writer: must not block
    ASSERT_EQ(::symlink("missing", (dir / "dangling").c_str()), 0);
    for (const char* name : {"dir", "fifo", "dangling", "missing"}) {
        EXPECT_FALSE(GetFileInfo(dir / name)) << name;
    }
    EXPECT_FALSE(GetFileInfo("/dev/null"));
}

} // namespace

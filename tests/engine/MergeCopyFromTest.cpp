/*
 * Checks copying one member out of a tar archive into a merge folder, under a path that names the
 * archive as if it were a directory. The fixture packs a small tree with the system's tar and
 * points the trash into its own temporary directory; each test then copies and looks at the
 * outcome, the merge folder and, where it matters, the trash. Two tests build archives of their
 * own: one cut short, one whose member exceeds the memory left to a child process.
 */
#include "engine/MergeCopyFrom.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::MergeOutcome;

namespace {

namespace fs = std::filesystem;

constexpr time_t kMemberTime = 1078617903;

// new.tar.gz, made by tar from a tree whose src/a.c has set-ID bits and a known time; the
// trash in the test's own $XDG_DATA_HOME.
class MergeCopyFromTest : public ::testing::Test {
protected:
    // The order matters: writing a.c would change its modification time, so the time is set after
    // the text, and tar runs last to record both mode and time. XDG_DATA_HOME is redirected before
    // any test copies, so replaced files stay out of the user's trash.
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
    // An empty saved value stands for "was not set", so a variable that was set but empty ends up
    // unset.
    ~MergeCopyFromTest() override {
        if (m_oldDataHome.empty()) {
            ::unsetenv("XDG_DATA_HOME");
        } else {
            ::setenv("XDG_DATA_HOME", m_oldDataHome.c_str(), 1);
        }
    }

    std::string Archive() const { return m_dir / "new.tar.gz"; }
    // relPath must begin with "/": it is appended to the archive's path, giving
    // ".../new.tar.gz/src/a.c", and also names the target, "merge/src/a.c".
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
    // One name the archive lacks, and one that is a directory in it.
    for (const std::string relPath : {"/src/missing.c", "/src"}) {
        const platform::MergeResult result = Copy(relPath);
        EXPECT_EQ(result.outcome, MergeOutcome::SourceUnreadable) << relPath;
        EXPECT_NE(result.error, 0) << relPath;
    }
    EXPECT_EQ(readFile(m_dir / "merge/src/a.c"), "merge text");
    EXPECT_FALSE(fs::exists(m_dir / "data/Trash")) << "nothing was replaced";
}

// A member whose bytes end early, as a cut archive's do, is no copy: the merge file stays,
// and neither a temporary file nor the trash's copy is left behind.
TEST_F(MergeCopyFromTest, AReadThatFailsOnTheWayLeavesNothingBehind) {
    // Random bytes hardly compress, so half of the archive still holds the header and roughly the
    // first of the 2 MiB: the member is found, and reading it fails midway. The fixed seed repeats
    // the same bytes in each run.
    std::string noise(2 << 20, '\0');
    std::mt19937 random(7);
    for (char& byte : noise) {
        byte = static_cast<char>(random());
    }
    makeFile(m_dir / "cut/big", noise);
    const std::string cut = m_dir / "cut.tar.gz";
    ASSERT_EQ(std::system(("tar -czf '" + cut + "' -C '" + (m_dir / "cut") + "' big").c_str()), 0);
    fs::resize_file(cut, fs::file_size(cut) / 2);
    makeFile(m_dir / "merge/big", "merge text");
    const platform::MergeResult result =
        engine::CopyToMergeFrom(cut + "/big", m_dir / "merge", "/big", true);
    EXPECT_EQ(result.outcome, MergeOutcome::SourceUnreadable);
    EXPECT_NE(result.error, 0);
    EXPECT_EQ(readFile(m_dir / "merge/big"), "merge text");
    // The one entry is "big" itself; a temporary file left over would make two.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir / "merge"), fs::directory_iterator()), 1);
    EXPECT_TRUE(!fs::exists(m_dir / "data/Trash/files") || fs::is_empty(m_dir / "data/Trash/files"));
}

// The copy holds one block of a member at a time: a member far larger than the memory
// left to the process is copied whole.
TEST_F(MergeCopyFromTest, AMemberLargerThanTheMemoryLeftIsCopied) {
    constexpr off_t kSize = off_t(192) << 20;
    const std::string zeros = m_dir / "large/zeros";
    makeFile(zeros, "");
    fs::resize_file(zeros, kSize);
    const std::string archive = m_dir / "large.tar.zst";
    ASSERT_EQ(std::system(("tar --zstd -cf '" + archive + "' -C '" + (m_dir / "large") + "' zeros").c_str()), 0);
    fs::remove(zeros);
    // The limit is set in a child because it would otherwise bind the tests that follow: an
    // ordinary process cannot raise a lowered hard limit again.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        long long used = 0;
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);) {
            // The line gives kB after the seven characters of "VmSize:"; stoll skips the blanks
            // and stops at the unit. RLIMIT_AS counts address space, hence VmSize and not the
            // resident size.
            if (line.rfind("VmSize:", 0) == 0) {
                used = std::stoll(line.substr(7)) * 1024;
            }
        }
        // 64 MiB beyond what is already mapped, a third of the member's 192 MiB, so holding it
        // whole would fail.
        const rlimit limit{rlim_t(used + (64 << 20)), rlim_t(used + (64 << 20))};
        ::setrlimit(RLIMIT_AS, &limit);
        const platform::MergeResult result =
            engine::CopyToMergeFrom(archive + "/zeros", m_dir / "merge", "/zeros", true);
        ::_exit(result.outcome == MergeOutcome::Copied ? 0 : 10 + static_cast<int>(result.outcome));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status to read; a status of 10 or more is 10 plus the
    // outcome.
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(fs::file_size(m_dir / "merge/zeros"), uintmax_t(kSize));
}

} // namespace

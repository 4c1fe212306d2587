/*
 * Checks that a file is replaced as a whole or not at all: a temporary file is created beside the
 * target, filled, and put in the target's place by Commit. The tests end that sequence at
 * different points, by a kill, by destruction without a commit and by a refused rename, and then
 * compare the directory's names and the target's bytes. Several of them run with both namings,
 * since an unnamed and a named temporary file leave different traces when a process dies.
 */
#include "platform/TempFile.h"
#include "platform/AtomicFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::TempFile;
using Policy = platform::TempFile::LinkPolicy;
using Naming = platform::TempFile::Naming;

namespace {

// The names in the directory, sorted and joined, so a failure shows what is there.
std::string Listing(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& name : names) {
        // A space follows each name, the last one too, so a single file f gives "f " and the
        // number of spaces is the number of names, as long as no name contains one.
        joined += name + " ";
    }
    return joined;
}

// A child process that creates and fills a temporary file beside target and is killed
// with SIGKILL before it can commit.
void KillBeforeCommit(const std::string& target, Naming naming = Naming::UnnamedFirst) {
    // Carries one byte from the child to the parent, to tell that the temporary file exists and
    // whether filling it worked.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Made in the child, so no destructor in the parent can clean up after it.
        TempFile temp(target, Policy::KeepLink, naming);
        bool ok = temp.Create(0644) && temp.Write("half of the new");
        (void)!::write(ready[1], ok ? "y" : "n", 1);
        // The child never leaves this loop, so the destructor of temp does not run and SIGKILL
        // finds the file uncommitted.
        for (;;) {
            ::pause();
        }
    }
    ::close(ready[1]);
    char answer = 0;
    // Blocks until the child has written its byte; without this wait the kill could come before
    // the file was created.
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    // Returns once the child is dead, so callers look at the directory of a process that is really
    // gone.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Checked after the child is reaped, so that a failed Create or Write leaves no process
    // behind.
    ASSERT_EQ(answer, 'y');
}

TEST(TempFileTest, AKillBeforeTheCommitLeavesNoFileBehind) {
    TempDir dir;
    makeFile(dir / "dirsift.ini", "[a]\n0=old\n");
    KillBeforeCommit(dir / "dirsift.ini");
    EXPECT_EQ(Listing(dir.Path()), "dirsift.ini ");
    EXPECT_EQ(readFile(dir / "dirsift.ini"), "[a]\n0=old\n");
}

TEST(TempFileTest, NamedLeftoversOfDeadProcessesGoAtTheNextSave) {
    TempDir dir;
    makeFile(dir / "dirsift.ini", "[a]\n0=old\n");
    // Each new temporary file clears the leftover of the one killed before it.
    KillBeforeCommit(dir / "dirsift.ini", Naming::NamedOnly);
    KillBeforeCommit(dir / "dirsift.ini", Naming::NamedOnly);
    const std::string afterKills = Listing(dir.Path());
    // Two names: the target and the leftover of the second kill. Three would mean that the first
    // leftover was still there.
    EXPECT_EQ(std::count(afterKills.begin(), afterKills.end(), ' '), 2) << afterKills;

    // Files of other names, and the file of a save still going on, are not ours to take.
    makeFile(dir / "dirsift.ini.bak", "mine");
    makeFile(dir / ".dirsift.ini.dirsift-tmp.toolong", "mine");
    // Stays open until the end of the test, to play a save in progress in this same process.
    TempFile live(dir / "dirsift.ini", Policy::KeepLink, Naming::NamedOnly);
    ASSERT_TRUE(live.Create(0600));

    ASSERT_TRUE(platform::WriteFileAtomically(dir / "dirsift.ini", "[a]\n0=new\n"));
    const std::string after = Listing(dir.Path());
    // Four names: the target, the two foreign files and the file of live. The leftover of the
    // second kill is gone.
    EXPECT_EQ(std::count(after.begin(), after.end(), ' '), 4) << after;
    EXPECT_NE(after.find("dirsift.ini.bak"), std::string::npos);
    EXPECT_NE(after.find(".dirsift.ini.dirsift-tmp.toolong"), std::string::npos);
    EXPECT_EQ(readFile(dir / "dirsift.ini"), "[a]\n0=new\n");
}

TEST(TempFileTest, CommitReplacesTheTargetWithTheGivenMode) {
    for (Naming naming : {Naming::UnnamedFirst, Naming::NamedOnly}) {
        TempDir dir;
        makeFile(dir / "f", "old");
        {
            TempFile temp(dir / "f", Policy::ReplaceLink, naming);
            ASSERT_TRUE(temp.Create(0751));
            ASSERT_TRUE(temp.Write("new bytes"));
            // Written bytes do not show in the target before Commit.
            EXPECT_EQ(readFile(dir / "f"), "old");
            ASSERT_TRUE(temp.Commit());
        }
        struct stat st;
        ASSERT_EQ(::stat((dir / "f").c_str(), &st), 0);
        // The mask 07777 takes in the set-user-ID, set-group-ID and sticky bits too, so none of
        // them may have been added.
        EXPECT_EQ(st.st_mode & 07777, 0751u) << static_cast<int>(naming);
        EXPECT_EQ(readFile(dir / "f"), "new bytes");
        EXPECT_EQ(Listing(dir.Path()), "f ");
    }
}

TEST(TempFileTest, FailuresAndUncommittedFilesLeaveTheTargetAndNothingElse) {
    for (Naming naming : {Naming::UnnamedFirst, Naming::NamedOnly}) {
        TempDir dir;
        makeFile(dir / "f", "old");
        {
            TempFile temp(dir / "f", Policy::ReplaceLink, naming);
            ASSERT_TRUE(temp.Create(0644));
            ASSERT_TRUE(temp.Write("never committed"));
        }
        // The inner scope has ended, so the destructor has already dropped the uncommitted file.
        EXPECT_EQ(Listing(dir.Path()), "f ");
        EXPECT_EQ(readFile(dir / "f"), "old");

        // A directory in the target's place refuses the rename.
        makeFile(dir / "d/inside", "x");
        TempFile temp(dir / "d", Policy::ReplaceLink, naming);
        ASSERT_TRUE(temp.Create(0644));
        EXPECT_FALSE(temp.Commit());
        // Read before any other call that could change errno.
        EXPECT_EQ(errno, EISDIR);
        // temp is still alive here: the failed Commit itself must have removed the file, not the
        // destructor.
        EXPECT_EQ(Listing(dir.Path()), "d f ");
        EXPECT_EQ(readFile(dir / "d/inside"), "x");

        // f is a regular file, so nothing can be created below it, and Create fails before there
        // is anything to commit.
        TempFile below(dir / "f/g", Policy::ReplaceLink, naming);
        EXPECT_FALSE(below.Create(0644));
        EXPECT_EQ(errno, ENOTDIR);
    }
}

TEST(TempFileTest, EachLinkPolicy) {
    TempDir dir;
    makeFile(dir / "store/real", "old");
    // The link text is relative and is resolved from the directory of the link, so it leads to
    // store/real inside dir.
    ASSERT_EQ(::symlink("store/real", (dir / "kept").c_str()), 0);
    ASSERT_EQ(::symlink("store/real", (dir / "replaced").c_str()), 0);

    TempFile keep(dir / "kept", Policy::KeepLink);
    ASSERT_TRUE(keep.Create(0644) && keep.Write("through") && keep.Commit());
    struct stat st;
    // lstat looks at the link itself; stat would follow it and report a regular file in both
    // halves of the test.
    ASSERT_EQ(::lstat((dir / "kept").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(readFile(dir / "store/real"), "through");

    TempFile replace(dir / "replaced", Policy::ReplaceLink);
    ASSERT_TRUE(replace.Create(0644) && replace.Write("instead") && replace.Commit());
    ASSERT_EQ(::lstat((dir / "replaced").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(readFile(dir / "replaced"), "instead");
    // Still the text of the first commit: the second one replaced the link and did not write
    // through it.
    EXPECT_EQ(readFile(dir / "store/real"), "through");
}

} // namespace

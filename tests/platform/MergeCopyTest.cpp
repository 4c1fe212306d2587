/*
 * Checks how one file gets into a merge tree: what stands in the tree, in the trash and in the
 * result after a success, a refusal or a failure. The tests build their trees in a temporary
 * directory, run the copy and mostly compare listings of a whole tree, so that a leftover
 * temporary file shows as clearly as a wrong target. At and FailAt build the hook that the copy
 * calls at its steps; through it a test changes the disk in mid-copy or makes a step fail with a
 * chosen errno. Tests that need a mount skip themselves where mounting is refused.
 */
#include "platform/MergeCopy.h"
#include "tests/platform/MergeFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using platform::EntryKind;
using platform::MergeCopyCalls;
using platform::MergeOutcome;
using platform::MergeStep;
using Naming = platform::TempFile::Naming;

namespace {

namespace fs = std::filesystem;

// Runs action at step and lets the copy go on.
MergeCopyCalls At(MergeStep step, std::function<void()> action) {
    MergeCopyCalls calls;
    // Both are captured by value because the hook outlives this function. Whatever action itself
    // refers to must still exist while the copy runs.
    calls.atStep = [step, action](MergeStep now) {
        if (now == step) {
            action();
        }
        return 0;
    };
    return calls;
}

// Fails the copy at step with error.
MergeCopyCalls FailAt(MergeStep step, int error, Naming naming = Naming::UnnamedFirst) {
    MergeCopyCalls calls;
    // A value other than 0 stands for the errno of that step: EIO at BeforeRename ends the copy as
    // Failed with error EIO, while 0 at the other steps lets it go on.
    calls.atStep = [step, error](MergeStep now) { return now == step ? error : 0; };
    calls.naming = naming;
    return calls;
}

TEST_F(MergeCopyTest, CopiesWithModeAndTime) {
    // Without its last argument Copy makes no missing level, so the directory must be there first.
    makeDir(m_dir / "merge/src");
    const platform::MergeResult result = Copy("/src/a.c");
    ASSERT_EQ(result.outcome, MergeOutcome::Copied);
    EXPECT_TRUE(result.attributesKept);
    ExpectCopied(m_dir / "merge/src/a.c");
    EXPECT_EQ(Tree(m_dir / "merge"), "/src\n/src/a.c = new text\n");
    EXPECT_FALSE(fs::exists(m_dir / "data/Trash/files")) << "nothing was replaced";
}

TEST_F(MergeCopyTest, SetIdBitsAreNotCopied) {
    ::chmod(Source().c_str(), 06754);
    // The source has 06754, which is set-user-ID and set-group-ID on top of 0754; only the
    // permission bits may reach the copy.
    makeDir(m_dir / "merge/src");
    ASSERT_EQ(Copy("/src/a.c").outcome, MergeOutcome::Copied);
    ExpectCopied(m_dir / "merge/src/a.c");
}

TEST_F(MergeCopyTest, MissingLevelsAreMadeTheRootFirst) {
    makeFile(m_dir / "new/a/b/c.txt", "deep");
    // The same copy runs twice. Without leave to make levels it must fail and not even create the
    // root; with the last argument true it makes merge, a and b in turn.
    EXPECT_EQ(Copy("/a/b/c.txt").outcome, MergeOutcome::LevelUnavailable);
    EXPECT_FALSE(fs::exists(m_dir / "merge"));
    ASSERT_EQ(Copy("/a/b/c.txt", {}, true).outcome, MergeOutcome::Copied);
    makeFile(m_dir / "new/top.txt", "top");
    ASSERT_EQ(Copy("/top.txt", {}, true).outcome, MergeOutcome::Copied);
    EXPECT_EQ(Tree(m_dir / "merge"), "/a\n/a/b\n/a/b/c.txt = deep\n/top.txt = top\n");
}

TEST_F(MergeCopyTest, AnOverwrittenFileGoesToTheTrash) {
    makeFile(m_dir / "merge/src/a.c", "merged text");
    // Only the info file exists, with no a.c under files. That is enough to make the name taken,
    // so the replaced file becomes a.c.2 in both directories.
    makeFile(m_dir / "data/Trash/info/a.c.trashinfo", "taken by an earlier item");
    ASSERT_EQ(Copy("/src/a.c").outcome, MergeOutcome::Copied);
    ExpectCopied(m_dir / "merge/src/a.c");
    EXPECT_EQ(Tree(m_dir / "merge"), "/src\n/src/a.c = new text\n");
    EXPECT_EQ(readFile(m_dir / "data/Trash/files/a.c.2"), "merged text");
    const std::string info = readFile(m_dir / "data/Trash/info/a.c.2.trashinfo");
    // The trash records the resolved path, so the expected text must be resolved too, in case the
    // temporary directory is itself reached through a link.
    char resolved[PATH_MAX];
    ASSERT_TRUE(::realpath((m_dir / "merge/src").c_str(), resolved));
    // The date differs from run to run, so the text is compared only up to its key; the size check
    // below covers the rest.
    EXPECT_EQ(info.substr(0, info.find("DeletionDate=")),
              "[Trash Info]\nPath=" + std::string(resolved) + "/a.c\n");
    EXPECT_EQ(info.back(), '\n');
    // 13 is the length of "DeletionDate=", 19 that of a date and time such as 2000-01-01T00:00:00,
    // and 1 the final newline. Anything added after the date would make the file longer and fail
    // here.
    EXPECT_EQ(info.size(), info.find("DeletionDate=") + 13 + 19 + 1) << info;
}

TEST_F(MergeCopyTest, NamesThatAreNotUtf8AreCopiedByteForByte) {
    const std::string name = "\x83\x65\x83\x58\x83\x67 %\xff.txt"; // テスト in Shift_JIS
    makeFile(m_dir / ("new/" + name), "sjis");
    makeFile(m_dir / ("merge/" + name), "old");
    ASSERT_EQ(Copy("/" + name).outcome, MergeOutcome::Copied);
    EXPECT_EQ(readFile(m_dir / ("merge/" + name)), "sjis");
    const std::string info = readFile(m_dir / ("data/Trash/info/" + name + ".trashinfo"));
    // The info file holds the path percent-encoded byte by byte: 0x83, the space, "%" and 0xFF are
    // escaped, while 0x65, 0x58 and 0x67 are the letters e, X and g and stay. The file in the
    // trash keeps the raw bytes as its name.
    EXPECT_NE(info.find("/%83e%83X%83g%20%25%FF.txt\n"), std::string::npos) << info;
    EXPECT_EQ(readFile(m_dir / ("data/Trash/files/" + name)), "old");
}

// A replaced link goes to the trash as a replaced file does, also one that leads to the
// new file itself: the link is replaced, never written through.
TEST_F(MergeCopyTest, ALinkIsReplacedNeverWrittenThroughAndGoesToTheTrash) {
    makeFile(m_dir / "elsewhere/a.c", "linked file");
    makeDir(m_dir / "merge/src");
    // Three kinds of link stand in the way: one to another file, one that leads nowhere, and one
    // to the very source of the copy. Writing through the last would destroy the text being
    // copied.
    ASSERT_EQ(::symlink("../../elsewhere/a.c", (m_dir / "merge/src/a.c").c_str()), 0);
    ASSERT_EQ(::symlink("missing", (m_dir / "merge/src/b.c").c_str()), 0);
    ASSERT_EQ(::symlink(Source().c_str(), (m_dir / "merge/src/c.c").c_str()), 0);
    makeFile(m_dir / "new/src/b.c", "new text");
    makeFile(m_dir / "new/src/c.c", "new text");
    for (const char* name : {"b.c", "c.c"}) {
        ::chmod((m_dir / "new/src/" + name).c_str(), 0754);
        SetTimes(m_dir / "new/src/" + name, 1078617903);
    }
    // The last name is compared as the link it is, not as the file it leads to. Otherwise the copy
    // onto c.c would look like a copy of a file onto itself.
    EXPECT_FALSE(platform::NameSameFile(Source(), m_dir / "merge/src/c.c"));
    for (const char* name : {"a.c", "b.c", "c.c"}) {
        ASSERT_EQ(Copy("/src/" + std::string(name)).outcome, MergeOutcome::Copied) << name;
        ExpectCopied(m_dir / "merge/src/" + name);
    }
    EXPECT_EQ(readFile(m_dir / "elsewhere/a.c"), "linked file");
    EXPECT_EQ(readFile(Source()), "new text");
    // The links are in the trash with their target text unchanged, the relative and the dangling
    // one included.
    EXPECT_EQ(TrashFiles(),
              "/a.c -> ../../elsewhere/a.c\n/b.c -> missing\n/c.c -> " + Source() + "\n");
}

TEST_F(MergeCopyTest, WhatIsNotAFileIsNamedAndNeverOpenedOrReplaced) {
    makeFile(m_dir / "merge/dir/inside", "x");
    ASSERT_EQ(::mkfifo((m_dir / "merge/fifo").c_str(), 0644), 0);
    // Making a device node needs a privilege the test may not have. When it fails, the /null case
    // is skipped below.
    const bool device = ::mknod((m_dir / "merge/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = m_dir / "merge/socket";
    // Strictly less, since strcpy also writes the terminating zero into the fixed array.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    makeFile(m_dir / "merge/file", "a file, not a directory");
    const std::string before = Tree(m_dir / "merge");
    // The path is relative to the merge tree and names the level at fault. It is empty where the
    // target itself is the obstacle, and kind then tells what stands there.
    const struct {
        const char* relPath;
        MergeOutcome outcome;
        EntryKind kind;
        const char* path;
    } cases[] = {
        {"/dir", MergeOutcome::TargetNotAFile, EntryKind::Directory, ""},
        {"/fifo", MergeOutcome::TargetNotAFile, EntryKind::Fifo, ""},
        {"/null", MergeOutcome::TargetNotAFile, EntryKind::CharacterDevice, ""},
        {"/socket", MergeOutcome::TargetNotAFile, EntryKind::Socket, ""},
        {"/file/a.c", MergeOutcome::NotADirectory, EntryKind::Missing, "/file"},
        {"/missing/a.c", MergeOutcome::LevelUnavailable, EntryKind::Missing, "/missing"},
    };
    for (const auto& c : cases) {
        if (std::string(c.relPath) == "/null" && !device) {
            continue;
        }
        // Each case gets a readable source, so that the refusal can only come from the merge side.
        // Opening the fifo to read or write could block the test, as nothing holds its other end.
        makeFile(m_dir / ("new" + std::string(c.relPath)), "new");
        const platform::MergeResult result = Copy(c.relPath);
        EXPECT_EQ(result.outcome, c.outcome) << c.relPath;
        EXPECT_EQ(result.kind, c.kind) << c.relPath;
        EXPECT_EQ(result.path, *c.path ? m_dir / ("merge" + std::string(c.path)) : "") << c.relPath;
    }
    ::close(sock);
    EXPECT_EQ(Tree(m_dir / "merge"), before);
    EXPECT_TRUE(S_ISFIFO(Stat(m_dir / "merge/fifo").st_mode));
}

// The merge side has a plain file under each name, so only the source can be at fault: a fifo, a
// directory (new/src holds a.c) and a name that was never made.
TEST_F(MergeCopyTest, ASourceThatIsNoFileCopiesNothing) {
    makeFile(m_dir / "merge/fifo", "kept");
    makeFile(m_dir / "merge/src", "kept");
    makeFile(m_dir / "merge/vanished.c", "kept");
    ASSERT_EQ(::mkfifo((m_dir / "new/fifo").c_str(), 0644), 0);
    for (const char* relPath : {"/fifo", "/src", "/vanished.c"}) {
        const platform::MergeResult result = Copy(relPath);
        EXPECT_EQ(result.outcome, MergeOutcome::SourceUnreadable) << relPath;
        EXPECT_NE(result.error, 0);
    }
    EXPECT_EQ(Tree(m_dir / "merge"), "/fifo = kept\n/src = kept\n/vanished.c = kept\n");
}

TEST_F(MergeCopyTest, AFailureBeforeTheRenameLeavesTheOldTargetAndNothingElse) {
    for (Naming naming : {Naming::UnnamedFirst, Naming::NamedOnly}) {
        makeFile(m_dir / "merge/src/a.c", "merged text");
        std::string during;
        MergeCopyCalls calls = FailAt(MergeStep::BeforeRename, EIO, naming);
        // A copy of the hook, taken before calls.atStep is replaced. The new hook calls it, and
        // calling calls.atStep there instead would recurse without end.
        const auto fail = calls.atStep;
        // The listing is taken anew at each step, so during ends up holding the tree as it was at
        // BeforeRename, the step that fails.
        calls.atStep = [&](MergeStep step) {
            during = Tree(m_dir / "merge");
            return fail(step);
        };
        const platform::MergeResult result = Copy("/src/a.c", calls);
        EXPECT_EQ(result.outcome, MergeOutcome::Failed);
        EXPECT_EQ(result.error, EIO);
        // With NamedOnly the temporary file must be visible beside the target just before the
        // rename. This proves that the clean tree checked below comes from a removal.
        if (naming == Naming::NamedOnly) {
            EXPECT_NE(during.find(".a.c.dirsift-tmp."), std::string::npos) << during;
        }
        EXPECT_EQ(Tree(m_dir / "merge"), "/src\n/src/a.c = merged text\n");
        EXPECT_EQ(Tree(m_dir / "data"), "") << "the trash made for it is taken back";
    }
}

// The new bytes never land where a directory swapped in during the copy leads.
TEST_F(MergeCopyTest, ADirectorySwappedForALinkDuringTheCopyIsNotFollowed) {
    for (MergeStep step :
         {MergeStep::DirectoryHeld, MergeStep::DataWritten, MergeStep::BeforeRename}) {
        // Fresh trees for each step, because the swap leaves the old ones rearranged.
        TempDir trees;
        makeFile(trees / "new/sub/big.bin", "new bytes");
        makeFile(trees / "merge/sub/big.bin", "merged bytes");
        makeFile(trees / "victim/big.bin", "the victim's own");
        const std::string victim = Tree(trees / "victim");
        // Afterwards the path merge/sub/big.bin leads to victim/big.bin, while the directory the
        // copy started with is now sub.moved. A copy that looked the path up again would overwrite
        // the victim's file.
        const auto swap = [&] {
            fs::rename(trees / "merge/sub", trees / "merge/sub.moved");
            fs::create_directory_symlink("../victim", trees / "merge/sub");
        };
        const platform::MergeResult result = platform::CopyToMerge(
            trees / "new/sub/big.bin", trees / "merge", "/sub/big.bin", false, At(step, swap));
        EXPECT_EQ(result.outcome, MergeOutcome::DirectoryMoved) << static_cast<int>(step);
        EXPECT_EQ(Tree(trees / "victim"), victim);
        // The old file is untouched in the moved directory, and no temporary file is left beside
        // it.
        EXPECT_EQ(Tree(trees / "merge"),
                  "/sub -> ../victim\n/sub.moved\n/sub.moved/big.bin = merged bytes\n");
        EXPECT_EQ(Tree(m_dir / "data"), "");
    }
}

// As cp does: a link that stands in the merge tree before the copy is the user's own.
TEST_F(MergeCopyTest, ALinkedDirectoryThatStandsBeforeTheCopyIsFollowed) {
    makeDir(m_dir / "shared/src");
    makeDir(m_dir / "merge");
    // The same kind of link as in the swap above, but made before the copy starts, so the new file
    // belongs in the directory it leads to.
    fs::create_directory_symlink("../shared/src", m_dir / "merge/src");
    ASSERT_EQ(Copy("/src/a.c").outcome, MergeOutcome::Copied);
    ExpectCopied(m_dir / "shared/src/a.c");
}

// Cut short or rewritten in place (its time put back) while it was read: a copy of
// neither state is never called done.
TEST_F(MergeCopyTest, ASourceThatChangesDuringTheCopyIsNotCopied) {
    makeFile(m_dir / "new/src/a.c", std::string(1 << 20, 'n'));
    const std::function<void()> changes[] = {
        [&] { ASSERT_EQ(::truncate(Source().c_str(), 4096), 0); },
        [&] {
            makeFile(Source(), std::string(1 << 20, 'm'));
            SetTimes(Source(), 1078617903);
        },
    };
    // The time is set before each copy to the value that the second change restores, so the
    // modification time alone does not give that change away. Both changes come after the data was
    // written, when the bytes already copied no longer match the source.
    for (const auto& change : changes) {
        SetTimes(Source(), 1078617903);
        makeFile(m_dir / "merge/src/a.c", "merged text");
        const platform::MergeResult result = Copy("/src/a.c", At(MergeStep::DataWritten, change));
        EXPECT_EQ(result.outcome, MergeOutcome::SourceChanged);
        EXPECT_EQ(Tree(m_dir / "merge"), "/src\n/src/a.c = merged text\n");
        EXPECT_EQ(Tree(m_dir / "data"), "");
    }
}

// FAT and exFAT refuse the mode (ENOSYS, EPERM) where the data is safe: as cp does, the
// copy stands, and says so. Any other refusal fails it.
TEST_F(MergeCopyTest, AttributesTheFileSystemCannotHoldDoNotFailTheCopy) {
    // The first three errors mean that the file system cannot hold the attributes. EIO is the
    // contrast: it must fail the copy and leave the old text.
    for (int error : {ENOSYS, EPERM, EOPNOTSUPP, EIO}) {
        makeFile(m_dir / "merge/src/a.c", "merged text");
        const platform::MergeResult result =
            Copy("/src/a.c", FailAt(MergeStep::AttributesSet, error));
        if (error == EIO) {
            EXPECT_EQ(result.outcome, MergeOutcome::Failed);
            EXPECT_EQ(readFile(m_dir / "merge/src/a.c"), "merged text");
        } else {
            EXPECT_EQ(result.outcome, MergeOutcome::Copied) << error;
            EXPECT_FALSE(result.attributesKept);
            EXPECT_EQ(readFile(m_dir / "merge/src/a.c"), "new text");
        }
    }
}

TEST_F(MergeCopyTest, SameFileThroughOtherPaths) {
    makeDir(m_dir / "other");
    // The whole merge tree is a link to the new tree, so merge/src/a.c is the source itself. Links
    // among the directories of a path are followed; only a link as the last name is not.
    ASSERT_EQ(::symlink("new", (m_dir / "merge").c_str()), 0);
    ASSERT_EQ(::link(Source().c_str(), (m_dir / "other/hard.c").c_str()), 0);
    ASSERT_EQ(::symlink(Source().c_str(), (m_dir / "other/link.c").c_str()), 0);
    EXPECT_TRUE(platform::NameSameFile(Source(), m_dir / "merge/src/a.c"));
    EXPECT_TRUE(platform::NameSameFile(Source(), m_dir / "new/src/../src/a.c"));
    // A hard link is a second name of the same file, so it counts as the same, unlike a separate
    // file with equal text further down.
    EXPECT_TRUE(platform::NameSameFile(Source(), m_dir / "other/hard.c"));
    EXPECT_FALSE(platform::NameSameFile(Source(), m_dir / "other/missing.c"));
    EXPECT_FALSE(platform::NameSameFile(Source(), m_dir / "other/link.c"));
    makeFile(m_dir / "other/a.c", "new text");
    EXPECT_FALSE(platform::NameSameFile(Source(), m_dir / "other/a.c"));
}

// Root can write everywhere, so the failures of the disk itself are made real.
TEST_F(MergeCopyTest, AReadOnlyMergeTreeIsLeftAsItWasAndNamedTheCause) {
    makeFile(m_dir / "store/src/a.c", "merged text");
    makeDir(m_dir / "merge");
    // The merge tree is a read-only view of store. The listing at the end reads store directly to
    // show that nothing got through.
    Mount readOnly(m_dir / "store", m_dir / "merge", true);
    if (!readOnly.Ok()) {
        GTEST_SKIP() << "mounting is not permitted here: " << std::strerror(errno);
    }
    platform::MergeResult result = Copy("/src/a.c");
    EXPECT_EQ(result.outcome, MergeOutcome::Failed);
    EXPECT_EQ(result.error, EROFS);
    // This name has no old file in the merge tree, so the cause must also be reported when there
    // is nothing to replace.
    makeFile(m_dir / "new/src/b.c", "b");
    EXPECT_EQ(Copy("/src/b.c").error, EROFS);
    makeFile(m_dir / "new/missing/c.c", "c");
    result = Copy("/missing/c.c", {}, true);
    EXPECT_EQ(result.outcome, MergeOutcome::LevelUnavailable);
    EXPECT_EQ(result.error, EROFS);
    EXPECT_EQ(result.path, m_dir / "merge/missing");
    EXPECT_EQ(Tree(m_dir / "store"), "/src\n/src/a.c = merged text\n");
}

TEST_F(MergeCopyTest, AMissingLevelUnderARootTheUserCannotWriteNamesTheCause) {
    makeFile(m_dir / "new/missing/c.c", "c");
    makeDir(m_dir / "merge");
    ::chmod((m_dir / "new/missing/c.c").c_str(), 0644);
    ::chmod((m_dir / "merge").c_str(), 0555);
    // Permission bits do not stop root, so EACCES needs a copy run as another user. The outcome
    // comes back as a number: 0 only if both the outcome and the error are the expected ones.
    const int code = AsNobody([&] {
        const platform::MergeResult result = Copy("/missing/c.c", {}, true);
        return result.outcome == MergeOutcome::LevelUnavailable && result.error == EACCES ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Tree(m_dir / "merge"), "");
}

TEST_F(MergeCopyTest, AFullDiskLeavesTheOldTargetAndNoTemporaryFile) {
    makeDir(m_dir / "merge");
    // The mount comes before the merge file is made, since it would hide anything already in the
    // directory. A source of 256 KiB can never fit into 64 KiB, so writing the data runs out of
    // space under either naming.
    Mount small(m_dir / "merge", "tmpfs", "size=64k");
    if (!small.Ok()) {
        GTEST_SKIP() << "mounting is not permitted here: " << std::strerror(errno);
    }
    makeFile(m_dir / "merge/a.c", "merged text");
    makeFile(m_dir / "new/a.c", std::string(256 * 1024, 'x'));
    for (Naming naming : {Naming::UnnamedFirst, Naming::NamedOnly}) {
        MergeCopyCalls calls;
        calls.naming = naming;
        const platform::MergeResult result = Copy("/a.c", calls);
        EXPECT_EQ(result.outcome, MergeOutcome::Failed);
        EXPECT_EQ(result.error, ENOSPC);
        EXPECT_EQ(Tree(m_dir / "merge"), "/a.c = merged text\n");
    }
}

// A mount point cannot be renamed over: the rename itself is refused.
TEST_F(MergeCopyTest, ARefusedRenameLeavesTheOldTargetAndTakesBackTheTrashedCopy) {
    // This file serves as the mount point. Once mounted text lies over it, the listing shows that
    // text, and a rename onto the name gives EBUSY.
    makeFile(m_dir / "merge/a.c", "merged text");
    makeFile(m_dir / "new/a.c", "new text");
    makeFile(m_dir / "mounted", "mounted text");
    Mount onTarget(m_dir / "mounted", m_dir / "merge/a.c", false);
    if (!onTarget.Ok()) {
        GTEST_SKIP() << "mounting is not permitted here: " << std::strerror(errno);
    }
    for (Naming naming : {Naming::UnnamedFirst, Naming::NamedOnly}) {
        MergeCopyCalls calls;
        calls.naming = naming;
        const platform::MergeResult result = Copy("/a.c", calls);
        EXPECT_EQ(result.outcome, MergeOutcome::Failed);
        EXPECT_EQ(result.error, EBUSY);
        EXPECT_EQ(Tree(m_dir / "merge"), "/a.c = mounted text\n");
        // The rename is the last thing to fail, after the old file was put in the trash, so an
        // empty listing means that the trashed copy was removed again.
        EXPECT_EQ(Tree(m_dir / "data"), "");
    }
}

// A merged text replaces the merge file as a copy does: the old file in the trash first,
// its permission bits kept, nothing left when a step fails or no trash takes it.
TEST_F(MergeCopyTest, AMergedTextReplacesTheFileAfterItsCopyWentToTheTrash) {
    makeFile(m_dir / "merge/src/a.c", "local text");
    ::chmod((m_dir / "merge/src/a.c").c_str(), 0640);
    EXPECT_EQ(platform::WriteToMerge("merged\n", m_dir / "merge", "/src/a.c",
                                     FailAt(MergeStep::BeforeRename, EIO))
                  .outcome,
              MergeOutcome::Failed);
    EXPECT_EQ(Tree(m_dir / "merge"), "/src\n/src/a.c = local text\n");
    EXPECT_EQ(TrashFiles(), "");
    ASSERT_EQ(platform::WriteToMerge("merged\n", m_dir / "merge", "/src/a.c").outcome,
              MergeOutcome::Copied);
    // Two newlines: one ends the merged text, the other is added by the listing after each entry.
    EXPECT_EQ(Tree(m_dir / "merge"), "/src\n/src/a.c = merged\n\n");
    // A merged text has no source file to take a mode from, so the 0640 can only come from the
    // file it replaced.
    EXPECT_EQ(Stat(m_dir / "merge/src/a.c").st_mode & 07777, 0640u);
    EXPECT_EQ(readFile(m_dir / "data/Trash/files/a.c"), "local text");
    // WriteToMerge is given no leave to make levels here, so a missing directory is refused as it
    // is for a plain copy.
    EXPECT_EQ(platform::WriteToMerge("x", m_dir / "merge", "/missing/a.c").outcome,
              MergeOutcome::LevelUnavailable);
}

} // namespace

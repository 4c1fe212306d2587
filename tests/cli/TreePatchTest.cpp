#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Trees whose differences are all that patch can carry: text files changed (CR LF, no
// final line feed), added and deleted, also in folders one tree lacks.
class TreePatchTest : public testing::Test {
protected:
    TreePatchTest() {
        for (const char* side : {"old", "new"}) {
            const std::string root = m_dir / side;
            makeFile(root + "/same.txt", "same\n");
            makeFile(root + "/a/b.txt", "1\n2\n3\n");
        }
        makeFile(m_dir / "old/changed.txt", "one\ntwo\nthree\n");
        makeFile(m_dir / "new/changed.txt", "one\n2\nthree\nfour");
        makeFile(m_dir / "old/crlf.txt", "a\r\nb\r\n");
        makeFile(m_dir / "new/crlf.txt", "a\nb\r\n");
        makeFile(m_dir / "new/a-c.txt", "sorted after a/\n");
        makeFile(m_dir / "new/a/b.txt", "1\nx\n3\n");
        makeFile(m_dir / "old/gone.txt", "gone\n");
        makeFile(m_dir / "old/gone_dir/deep.txt", "deep\n");
        makeFile(m_dir / "new/new_dir/space-less.txt", "new\nfile\n");
    }

    ProgramRun Shell(const std::string& script) {
        return RunProgram({.args = {"-c", script, ProgramPath()},
                           .configDir = m_dir / "config",
                           .program = "/bin/bash"});
    }

    TempDir m_dir;
};

// patch -p1 and git apply in a copy of OLD make NEW, byte for byte; the patch is the one
// diff -ruN writes from the folder above the trees.
TEST_F(TreePatchTest, PatchAndGitApplyMakeTheNewTreeOfTheOld) {
    const std::string in = "cd '" + m_dir.Path() + "' && ";
    const ProgramRun patch = Shell(in + "\"$0\" --report --no-patterns -u -N new old");
    EXPECT_EQ(patch.exitCode, 1) << patch.err;
    makeFile(m_dir / "tree.patch", patch.out);
    const ProgramRun diff = Shell(in + "diff -ruN old new");
    EXPECT_EQ(patch.out, diff.out);
    for (const char* apply : {"patch -s -p1 < ../tree.patch", "git apply -p1 ../tree.patch"}) {
        const ProgramRun applied =
            Shell(in + "rm -rf copy && cp -r old copy && (cd copy && " + apply +
                  ") && find copy -type d -empty -delete && diff -r copy new");
        EXPECT_EQ(applied.exitCode, 0) << apply << applied.out << applied.err;
    }
}

// The sample trees, Shift_JIS text among them: the same, and byte for byte.
TEST_F(TreePatchTest, PatchMakesTheSampleTreesNewOfTheirOld) {
    const std::string examples = std::string(DIRSIFT_SOURCE_DIR) + "/examples";
    const std::string in = "cd '" + m_dir.Path() + "' && ";
    const ProgramRun patched = Shell(
        in + "rm -rf new old && cp -r '" + examples + "/new' '" + examples + "/old' . && " +
        "\"$0\" --report --no-patterns -u -N new old > tree.patch; cp -r old copy && " +
        "(cd copy && patch -s -p1 < ../tree.patch) && diff -r copy new && " +
        "\"$0\" --report --no-patterns -u -N new old | cmp - <(diff -ruN old new)");
    EXPECT_EQ(patched.exitCode, 0) << patched.out << patched.err;
}

// Without -N a file one tree lacks is diff's "Only in" line; -U sets the context.
TEST_F(TreePatchTest, WithoutNewFileAbsentFilesAreOnlyInLines) {
    const std::string in = "cd '" + m_dir.Path() + "' && ";
    const ProgramRun patch = Shell(in + "\"$0\" --report --no-patterns -u -U0 new old");
    EXPECT_EQ(patch.exitCode, 1) << patch.err;
    EXPECT_EQ(Shell(in + "\"$0\" --report --no-patterns -u new old").out,
              Shell(in + "diff -ru old new").out);
    EXPECT_NE(patch.out.find("@@ -2 +2 @@\n-2\n+x\n"), std::string::npos) << patch.out;
    for (const char* only : {"Only in new: a-c.txt\n", "Only in old: gone.txt\n",
                             "Only in old: gone_dir\n", "Only in new: new_dir\n"}) {
        EXPECT_NE(patch.out.find(only), std::string::npos) << only << patch.out;
    }
    // Equal trees: nothing, exit 0.
    const ProgramRun equal = Shell(in + "cp -r old old2 && \"$0\" --report --no-patterns -u old2 old");
    EXPECT_EQ(equal.exitCode, 0) << equal.err;
    EXPECT_EQ(equal.out, "");
}

} // namespace

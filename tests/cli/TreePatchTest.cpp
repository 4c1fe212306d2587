#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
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

// Numbered lines, some of them rewritten: a line number and what stands there instead.
std::string Numbered(int count, const std::vector<std::pair<int, std::string>>& rewritten,
                     const std::string& end = "\n") {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        std::string line = "line " + std::to_string(i) + end;
        for (const auto& [number, instead] : rewritten) {
            if (number == i) {
                line = instead;
            }
        }
        text += line;
    }
    return text;
}

// Under the line options the patch holds only the changes that remain under them, as
// diff -ruN with the same options writes it: changes of white space, case, blank lines or
// line ends beside real ones, near them (context) and far from them, and files that
// differ only so.
TEST_F(TreePatchTest, HunksFollowTheLineOptionsAsDiffs) {
    const std::string old40 = Numbered(40, {});
    const std::vector<std::tuple<const char*, std::string, std::string>> files = {
        {"space-only.txt", old40,
         Numbered(40, {{5, "line  5\n"}, {20, "line 20 \n"}, {30, "\tline 30\n"}})},
        {"mixed.txt", old40,
         Numbered(40, {{3, "line 3 \n"}, {6, "changed 6\n"}, {14, "LINE 14\n"},
                       {22, "line 22\n\n"}, {28, "  line 28\n"}, {33, "line 33\n\n"},
                       {34, "new 34\n"}})},
        {"case-only.txt", old40, Numbered(40, {{2, "LINE 2\n"}, {39, "Line 39\n"}})},
        {"blank-only.txt", old40, Numbered(40, {{10, "line 10\n\n"}, {11, "line 11\n  \n"}})},
        {"crlf-only.txt", old40, Numbered(40, {}, "\r\n")},
        {"crlf-and-change.txt", Numbered(20, {}, "\r\n"),
         Numbered(20, {{4, "line 4\n"}, {12, "other 12\r\n"}}, "\r\n")},
        {"final-line-feed.txt", "a\nb\n", "a\nb"},
        {"tabs.txt", "a\tb\n", "a        b\n"},
    };
    for (const auto& [name, oldBytes, newBytes] : files) {
        makeFile(m_dir / "opts/old/" + name, oldBytes);
        makeFile(m_dir / "opts/new/" + name, newBytes);
    }
    makeFile(m_dir / "opts/new/sub/added.txt", "added \n");
    const std::string in = "cd '" + m_dir.Path() + "/opts' && ";
    const std::vector<std::string> optionSets = {
        "",   "-w", "-b", "-i", "-B", "--strip-trailing-cr", "-w -B", "-b -i",
        "-i --strip-trailing-cr", "-w -i -B", "-b -B --strip-trailing-cr",
    };
    for (const std::string& options : optionSets) {
        // diff takes the largest context asked for: -U1 goes without -u.
        for (const auto& [context, diff] : {std::pair{"-u", "-ruN"}, std::pair{"-U1", "-rN -U1"}}) {
            const std::string args = std::string(context) + " " + options;
            const ProgramRun ours =
                Shell(in + "\"$0\" --report --no-patterns -N " + args + " new old");
            const ProgramRun theirs =
                Shell(in + "diff " + diff + " " + options + " old new");
            EXPECT_EQ(ours.out, theirs.out) << args;
            EXPECT_EQ(ours.exitCode, 1) << args << ours.err;
        }
    }
    // The options do leave changes out, and whole files.
    const ProgramRun spaced = Shell(in + "\"$0\" --report --no-patterns -u -N -w new old");
    EXPECT_EQ(spaced.out.find("space-only.txt"), std::string::npos) << spaced.out;
    EXPECT_EQ(spaced.out.find("line 3 "), std::string::npos) << spaced.out;
    EXPECT_NE(spaced.out.find("+changed 6\n"), std::string::npos) << spaced.out;
}

} // namespace

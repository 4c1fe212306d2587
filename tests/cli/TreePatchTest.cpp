#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>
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

// A patch without the times of its headers, which an archive keeps to the second.
std::string WithoutTimes(const std::string& patch) {
    std::string out;
    std::istringstream lines(patch);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("--- ", 0) == 0 || line.rfind("+++ ", 0) == 0) {
            line = line.substr(0, line.find('\t'));
        }
        out += line + "\n";
    }
    return out;
}

// Archives made from the trees, as roots (tar with gzip and with a top folder, zip with
// and without one, an archive against a folder) and compared inside with --archives: the
// patch is the one diff writes of the trees unpacked, the members read out of their
// archives.
TEST_F(TreePatchTest, MembersOfArchivesArePatchedAsTheTreesUnpacked) {
    struct Case {
        const char* what;
        std::string make;    // makes ar/ (the archives) and un/ (the trees unpacked)
        std::string ours;    // the arguments in ar/
        std::string theirs;  // the diff in un/
    };
    const std::string pack = "mkdir -p ar un && ";
    const std::vector<Case> cases = {
        {"tar.gz with a top folder", pack + "tar czf ar/new.tgz new && tar czf ar/old.tgz old && "
                                            "cp -r new un/new.tgz && cp -r old un/old.tgz",
         "new.tgz old.tgz", "old.tgz new.tgz"},
        {"zip without one", pack + "(cd new && zip -qr ../ar/new.zip .) && "
                                   "(cd old && zip -qr ../ar/old.zip .) && "
                                   "cp -r new un/new.zip && cp -r old un/old.zip",
         "new.zip old.zip", "old.zip new.zip"},
        {"zip against a folder", pack + "zip -qr ar/new.zip new && cp -r old ar/old && "
                                        "cp -r new un/new.zip && cp -r old un/old",
         "new.zip old", "old new.zip"},
        {"--archives", pack + "mkdir -p ar/new/dist ar/old/dist un/new/dist un/old/dist && "
                              "(cd new && zip -qr ../ar/new/dist/app.zip .) && "
                              "(cd old && zip -qr ../ar/old/dist/app.zip .) && "
                              "echo 1 > ar/old/top.txt && echo 2 > ar/new/top.txt && "
                              "cp ar/old/top.txt un/old && cp ar/new/top.txt un/new && "
                              "cp -r new un/new/dist/app.zip && cp -r old un/old/dist/app.zip",
         "--archives new old", "old new"},
        {"an archive within an archive", pack + "mkdir -p in/new/dist in/old/dist && "
                                                "(cd new && zip -qr ../in/new/dist/app.zip .) && "
                                                "(cd old && zip -qr ../in/old/dist/app.zip .) && "
                                                "tar czf ar/new.tgz -C in new && "
                                                "tar czf ar/old.tgz -C in old && "
                                                "mkdir -p un/new.tgz/dist un/old.tgz/dist && "
                                                "cp -r new un/new.tgz/dist/app.zip && "
                                                "cp -r old un/old.tgz/dist/app.zip",
         "--archives new.tgz old.tgz", "old.tgz new.tgz"},
    };
    for (const Case& c : cases) {
        const std::string in = "cd '" + m_dir.Path() + "' && rm -rf ar un in && " + c.make;
        for (const char* absent : {"-N", ""}) {
            const ProgramRun ours = Shell(in + " && cd ar && \"$0\" --report --no-patterns -u " +
                                          absent + " " + c.ours);
            const ProgramRun theirs =
                Shell(in + " && cd un && diff -ru" + (*absent ? "N " : " ") + c.theirs);
            // 2 were a member that could not be read.
            EXPECT_EQ(ours.exitCode, 1) << c.what << ours.err;
            EXPECT_EQ(WithoutTimes(ours.out), WithoutTimes(theirs.out)) << c.what << " " << absent;
        }
    }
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

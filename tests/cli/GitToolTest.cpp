#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// A scratch repository of two commits, the second changing one file, adding one and
// deleting one, and git set up as the manual page says: git's own configuration of the
// machine and of the user stays out.
class GitToolTest : public testing::Test {
protected:
    GitToolTest() {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(value != nullptr ? std::optional<std::string>(value)
                                                  : std::nullopt);
        }
        ::setenv("HOME", m_dir.Path().c_str(), 1);
        ::setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        makeDir(m_repo);
        Git({"init", "-q", "-b", "main"});
        makeFile(m_repo + "/changed.txt", "one\ntwo\nthree\n");
        makeFile(m_repo + "/gone.txt", "gone\n");
        Commit("first");
        makeFile(m_repo + "/changed.txt", "one\n2\nthree\n");
        makeFile(m_repo + "/added.txt", "new\n");
        std::remove((m_repo + "/gone.txt").c_str());
        Commit("second");
    }

    ~GitToolTest() override {
        for (size_t i = 0; i < std::size(kVariables); ++i) {
            if (m_saved[i]) {
                ::setenv(kVariables[i], m_saved[i]->c_str(), 1);
            } else {
                ::unsetenv(kVariables[i]);
            }
        }
    }

    ProgramRun Git(std::vector<std::string> args) {
        args.insert(args.begin(),
                    {"-C", m_repo, "-c", "user.name=Test", "-c", "user.email=test@localhost"});
        return RunProgram(
            {.args = std::move(args), .configDir = m_dir / "config", .program = "/usr/bin/git"});
    }

    void Commit(const char* message) {
        Git({"add", "-A"});
        const ProgramRun commit = Git({"commit", "-q", "-m", message});
        ASSERT_EQ(commit.exitCode, 0) << commit.err;
    }

    // git difftool with dirsift as the tool, the tool's options before its NEW OLD.
    ProgramRun DiffTool(const std::string& options, std::vector<std::string> args) {
        const std::string tool =
            "difftool.dirsift.cmd='" + ProgramPath() + "' " + options + " \"$REMOTE\" \"$LOCAL\"";
        args.insert(args.begin(), {"-c", tool, "difftool", "--no-prompt", "--tool=dirsift"});
        return Git(std::move(args));
    }

    static constexpr const char* kVariables[] = {"HOME", "GIT_CONFIG_NOSYSTEM", "QT_QPA_PLATFORM"};
    std::vector<std::optional<std::string>> m_saved;
    TempDir m_dir;
    const std::string m_repo = m_dir / "repo";
};

// Each file of the commit as a unified difference in DirSift's NEW OLD order: the added
// and the deleted file against /dev/null, an empty file.
TEST_F(GitToolTest, DifftoolGivesEachFileInNewOldOrder) {
    const ProgramRun run = DiffTool("--diff -u", {"HEAD~1", "HEAD"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("@@ -1,3 +1,3 @@\n one\n-two\n+2\n three\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("--- /dev/null\t"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("@@ -0,0 +1 @@\n+new\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("+++ /dev/null\t"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("@@ -1 +0,0 @@\n-gone\n"), std::string::npos) << run.out;
}

// The viewer on each file, and the window on the two trees of --dir-diff: both run to
// their end without a display and take the null device for the missing side.
TEST_F(GitToolTest, DifftoolOpensTheViewerAndDirDiffTheWindow) {
    const ProgramRun viewer = DiffTool("--quit-when-done", {"HEAD~1", "HEAD"});
    EXPECT_EQ(viewer.exitCode, 0) << viewer.err;
    EXPECT_EQ(viewer.err.find("cannot read"), std::string::npos) << viewer.err;

    const ProgramRun window = DiffTool("--quit-when-done", {"--dir-diff", "HEAD~1", "HEAD"});
    EXPECT_EQ(window.exitCode, 0) << window.err;
    // The window compared git's two folders: they are the first of its histories.
    const std::string history = readFile(m_dir / "config/dirsift.ini");
    EXPECT_NE(history.find("right"), std::string::npos) << history;
    EXPECT_NE(history.find("left"), std::string::npos) << history;
}

// The README's configuration: git's temporary folders, gone once the tool has ended, do
// not fill the directory history.
TEST_F(GitToolTest, NoHistoryKeepsGitsTemporaryFoldersOutOfTheHistory) {
    const ProgramRun window =
        DiffTool("--no-history --quit-when-done", {"--dir-diff", "HEAD~1", "HEAD"});
    EXPECT_EQ(window.exitCode, 0) << window.err;
    EXPECT_FALSE(std::filesystem::exists(m_dir / "config/dirsift.ini"))
        << readFile(m_dir / "config/dirsift.ini");
}

// As git's external diff, named with the option or found by git's seven arguments: each
// file under git's labels, and git goes on after each (status 0).
TEST_F(GitToolTest, GitExternalDiffShowsEachFileUnderGitsLabels) {
    for (const std::string& command :
         {"'" + ProgramPath() + "' --git-external-diff", "'" + ProgramPath() + "'"}) {
        const ProgramRun run = Git({"-c", "diff.external=" + command, "diff", "HEAD~1", "HEAD"});
        EXPECT_EQ(run.exitCode, 0) << command << run.err;
        for (const char* file : {"--- a/changed.txt\n+++ b/changed.txt\n@@ -1,3 +1,3 @@\n one\n"
                                 "-two\n+2\n three\n",
                                 "--- /dev/null\n+++ b/added.txt\n@@ -0,0 +1 @@\n+new\n",
                                 "--- a/gone.txt\n+++ /dev/null\n@@ -1 +0,0 @@\n-gone\n"}) {
            EXPECT_NE(run.out.find(file), std::string::npos) << command << "\n" << run.out;
        }
    }
    const ProgramRun unmerged = RunProgram({{"--git-external-diff", "both.txt"}, ""});
    EXPECT_EQ(unmerged.out, "* Unmerged path both.txt\n");
    const ProgramRun wrong = RunProgram({{"--git-external-diff", "a", "b"}, ""});
    EXPECT_EQ(wrong.exitCode, 2);
}

// As git diff --no-index compares two files, patch then makes the one of the other.
TEST_F(GitToolTest, DiffUnifiedPatchesLikeGitDiffNoIndex) {
    makeFile(m_dir / "old.txt", "a\nb\nc\n");
    makeFile(m_dir / "new.txt", "a\nB\nc\nd");
    const ProgramRun ours =
        RunProgram({{"--diff", "-u", m_dir / "new.txt", m_dir / "old.txt"}, m_dir / "config"});
    EXPECT_EQ(ours.exitCode, 1);
    const ProgramRun git = RunProgram(
        {.args = {"diff", "--no-index", "--no-color", m_dir / "old.txt", m_dir / "new.txt"},
         .program = "/usr/bin/git"});
    EXPECT_EQ(git.exitCode, 1);
    EXPECT_EQ(ours.out.substr(ours.out.find("@@")), git.out.substr(git.out.find("@@")));
}

} // namespace

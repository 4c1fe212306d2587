/*
 * Runs --merge-tree on three folders, new, old and merge, and compares the merge folder, the
 * listing and the status with what the three-way rule gives for each path. The fixture writes a
 * path's three versions in one call and points the trash into the test's own folder. The second
 * test kills the program part way, several times over the same trees, and uses the number of
 * trashed files as its measure of progress. A last undisturbed run then has to reach the full
 * result.
 */
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Every file below dir with its bytes.
std::map<std::string, std::string> Files(const std::string& dir) {
    // The keys keep their leading slash because dir is cut off without one: "/tmp/x/merge/a" below
    // "/tmp/x/merge" becomes "/a". So dir must not end in a slash.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_directory()) {
            files[entry.path().string().substr(dir.size())] = readFile(entry.path());
        }
    }
    return files;
}

// The merge files below dir, without the hidden temporary file that a kill between its
// making and its rename leaves beside the file it was to replace (that file stays whole).
std::map<std::string, std::string> FilesWithoutTemporaries(const std::string& dir) {
    std::map<std::string, std::string> files = Files(dir);
    std::erase_if(files, [](const auto& file) {
        return file.first.find(".dirsift-tmp.") != std::string::npos;
    });
    return files;
}

// Counts the entries directly in dir. The error code keeps a folder that does not exist yet from
// throwing; it counts as 0, as the trash does before the first file is moved there.
size_t CountFiles(const std::string& dir) {
    std::error_code error;
    size_t count = 0;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        ++count;
    }
    return count;
}

class MergeTreeCommandTest : public ::testing::Test {
protected:
    // Puts the options first and the folders last, in the order new, old, merge. Setting
    // XDG_DATA_HOME keeps trashed files out of the user's own trash and lets a test count them.
    ProgramRun MergeTree(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--merge-tree", "--no-patterns"});
        for (const char* side : {"new", "old", "merge"}) {
            args.push_back(m_dir / side);
        }
        // The members are given by position, so a change in their order in ProgramLaunch has to be
        // followed here.
        return RunProgram({args, m_dir / "config", ProgramLaunch::Terminal::None, 0, "", "", 0,
                           false, {{"XDG_DATA_HOME", m_dir / "data"}}});
    }
    // A null pointer leaves the file out of that folder, which is how a deletion is set up. The
    // path starts with a slash, as the keys of Files do.
    void Put(const std::string& path, const char* newBytes, const char* oldBytes,
             const char* mergeBytes) const {
        const std::pair<const char*, const char*> sides[] = {
            {"/new", newBytes}, {"/old", oldBytes}, {"/merge", mergeBytes}};
        for (const auto& [side, bytes] : sides) {
            if (bytes != nullptr) {
                makeFile(m_dir / (side + path), bytes);
            }
        }
    }

    TempDir m_dir;
};

TEST_F(MergeTreeCommandTest, ListsWhatItDidAndTellsByItsStatus) {
    Put("/a", "new\n", "old\n", "old\n");
    Put("/b", "1\nX\n3\n4\n", "1\n2\n3\n4\n", "1\n2\n3\nY\n");
    Put("/c", nullptr, "gone\n", "gone\n");
    const auto before = Files(m_dir / "merge");
    // The dry run has to come first: its output is compared with that of the real run on the same,
    // still untouched trees.
    const ProgramRun dry = MergeTree({"--dry-run"});
    EXPECT_EQ(dry.exitCode, 0) << dry.err;
    EXPECT_EQ(Files(m_dir / "merge"), before);
    const ProgramRun done = MergeTree({});
    EXPECT_EQ(done.exitCode, 0) << done.err;
    EXPECT_EQ(done.out, dry.out) << "a dry run prints what the merge does";
    EXPECT_EQ(done.out, "copied\t/a\nmerged\t/b\ntrashed\t/c\n");
    EXPECT_EQ(done.err, "dirsift: copied 1, merged 1, to the trash 1, already new 0, conflicts 0, "
                        "left 0, failed 0\n");
    EXPECT_EQ(Files(m_dir / "merge"),
              (std::map<std::string, std::string>{{"/a", "new\n"}, {"/b", "1\nX\n3\nY\n"}}));

    // All three versions differ in their only line, so no side can win. The conflict makes the
    // status 1 and the file is left alone.
    Put("/d", "1\n", "2\n", "3\n");
    const ProgramRun conflict = MergeTree({"--format=json"});
    EXPECT_EQ(conflict.exitCode, 1);
    EXPECT_NE(conflict.out.find("{\"path\": \"/d\", \"kind\": \"changed\", \"merge\": \"both\", "
                                "\"action\": \"conflict\", \"conflicts\": 1}"),
              std::string::npos)
        << conflict.out;
    EXPECT_NE(conflict.err.find("dirsift: /d: 1 conflict(s): left as it is\n"), std::string::npos)
        << conflict.err;

    // A missing folder is trouble, not a tree whose files were all deleted.
    fs::remove_all(m_dir / "old");
    EXPECT_EQ(MergeTree({}).exitCode, 2);
    EXPECT_EQ(MergeTree({"--format=csv"}).exitCode, 2);
}

// A merge killed at any moment leaves each merge file whole, old or new, and the next
// merge finishes the work.
TEST_F(MergeTreeCommandTest, AKillLeavesEveryFileOldOrNew) {
    // There are 150 files of each of the three kinds, 450 in all, so that a kill finds work both
    // done and undone.
    constexpr int kFiles = 150;
    std::map<std::string, std::pair<std::string, std::string>> expected; // before, after
    // The padding makes the files longer without touching the lines that differ.
    const std::string padding(2000, '.');
    for (int i = 0; i < kFiles; ++i) {
        const std::string n = std::to_string(i);
        const std::string old = "a" + n + "\nb\nc\nd\n" + padding + "\n";
        const std::string copy = "/copy/" + n, merge = "/merge/" + n, gone = "/gone/" + n;
        Put(copy, ("new " + n + "\n").c_str(), old.c_str(), old.c_str());
        Put(merge, ("A" + n + "\nb\nc\nd\n" + padding + "\n").c_str(), old.c_str(),
            ("a" + n + "\nb\nc\nD\n" + padding + "\n").c_str());
        Put(gone, nullptr, old.c_str(), old.c_str());
        expected[copy] = {old, "new " + n + "\n"};
        expected[merge] = {"a" + n + "\nb\nc\nD\n" + padding + "\n",
                           "A" + n + "\nb\nc\nD\n" + padding + "\n"};
        // An empty second text stands for a file that the merge removes; the check for lost files
        // relies on it.
        expected[gone] = {old, ""};
    }
    const std::string program = ProgramPath();
    // Each round goes on from what the last one left. The rounds wait for 1, 60 and 200 more
    // trashed files, 261 together, out of 450 to be replaced or removed.
    for (size_t killAfter : {size_t(1), size_t(60), size_t(200)}) {
        SCOPED_TRACE(killAfter);
        // Started by hand because the test needs the process id while the merge is still running.
        const pid_t child = ::fork();
        if (child == 0) {
            ::setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
            ::setenv("DIRSIFT_CONFIG_DIR", (m_dir / "config").c_str(), 1);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            const std::string n = m_dir / "new", o = m_dir / "old", m = m_dir / "merge";
            ::execl(program.c_str(), program.c_str(), "--merge-tree", "--no-patterns", n.c_str(),
                    o.c_str(), m.c_str(), nullptr);
            ::_exit(127);
        }
        // Until that many files went to the trash (each replaced or removed file does), or
        // the merge ended.
        const size_t trashedBefore = CountFiles(m_dir / "data/Trash/files");
        int status = 0;
        // waitpid with WNOHANG gives 0 as long as the child runs, so the loop also ends when the
        // merge finishes early.
        while (CountFiles(m_dir / "data/Trash/files") < trashedBefore + killAfter &&
               ::waitpid(child, &status, WNOHANG) == 0) {
            std::this_thread::yield();
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        const auto files = FilesWithoutTemporaries(m_dir / "merge");
        for (const auto& [path, bytes] : files) {
            ASSERT_TRUE(expected.count(path)) << "a stray file: " << path;
            const auto& [before, after] = expected.at(path);
            // Half-written bytes would equal neither version.
            EXPECT_TRUE(bytes == before || bytes == after) << path;
        }
        // The loop above sees only files that are there. A path may be missing only if its final
        // text is empty, that is, if it was to be removed.
        for (const auto& [path, contents] : expected) {
            EXPECT_TRUE(files.count(path) || contents.second.empty()) << "lost: " << path;
        }
    }
    // This run also has to cope with files that are already merged and with temporary files left
    // by the kills.
    const ProgramRun rest = MergeTree({});
    EXPECT_EQ(rest.exitCode, 0) << rest.err;
    const auto merged = FilesWithoutTemporaries(m_dir / "merge");
    for (const auto& [path, bytes] : merged) {
        ASSERT_TRUE(expected.count(path)) << "a stray file: " << path;
        EXPECT_EQ(bytes, expected.at(path).second) << path;
    }
    // The copied and the merged files stay, 300 in all, and the 150 removed ones do not. The count
    // catches a missing file, which the loop cannot.
    EXPECT_EQ(merged.size(), 2u * kFiles);
}

} // namespace

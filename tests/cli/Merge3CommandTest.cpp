/*
 * Runs the program with --merge3 on small files and checks its exit status, standard output,
 * standard error and any output file. The fixture writes one old text, one new text and two merge
 * copies, and each test picks the copy that merges cleanly or the one that clashes. The status
 * carries the result: 0 for a clean merge, 1 for conflicts, 2 for trouble. A text with conflicts
 * is still a result and is written out, while a refused input must leave nothing behind.
 */
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace {

using namespace std::string_literals;

// Each test gets its own folder, so a test may overwrite the merge copies without touching
// another's.
class Merge3CommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        makeFile(m_dir / "old", "a\nb\nc\nd\ne\nf\n");
        makeFile(m_dir / "new", "a\nB\nc\nd\ne\nF\n");
        makeFile(m_dir / "clean", "a\nb\nc\nD\ne\nf\n");
        makeFile(m_dir / "clash", "a\nX\nc\nd\ne\nY\n");
    }

    // Puts the mode and the three files ahead of args, so the options under test come after the
    // operands.
    ProgramRun Merge3(std::vector<std::string> args, const std::string& merge) const {
        args.insert(args.begin(), {"--merge3", m_dir / "new", m_dir / "old", merge});
        return RunProgram({args, ""});
    }

    // Only the label of the merge side is a parameter. O and N are fixed, so this matches a run
    // only when that run passes -L N -L O. Each text must end in a line feed of its own, since the
    // marker lines follow directly.
    std::string Conflict(const std::string& mine, const std::string& old, const std::string& theirs,
                         const std::string& labels) const {
        return "<<<<<<< " + labels + "\n" + mine + "||||||| O\n" + old + "=======\n" + theirs +
               ">>>>>>> N\n";
    }

    TempDir m_dir;
};

TEST_F(Merge3CommandTest, PrintsTheMergeAndCountsItsConflicts) {
    ProgramRun clean = Merge3({}, m_dir / "clean");
    EXPECT_EQ(clean.exitCode, 0);
    EXPECT_EQ(clean.out, "a\nB\nc\nD\ne\nF\n");
    EXPECT_EQ(clean.err, "");

    ProgramRun clash = Merge3({}, m_dir / "clash");
    EXPECT_EQ(clash.exitCode, 1);
    EXPECT_EQ(clash.err, "dirsift: 2 conflicts\n");
    // Only the first conflict is compared here; the 2 added to its size is the unchanged first
    // line "a\n" before it.
    const std::string byPath = "<<<<<<< " + (m_dir / "clash") + "\nX\n||||||| " + (m_dir / "old") +
                               "\nb\n=======\nB\n>>>>>>> " + (m_dir / "new") + "\n";
    EXPECT_EQ(clash.out.substr(0, 2 + byPath.size()), "a\n" + byPath) << "the paths as labels";

    // The labels follow the order of the operands, new, old, merge, though the markers show them
    // the other way round: M first, then O, then N.
    ProgramRun labelled = Merge3({"-L", "N", "-L", "O", "-L", "M"}, m_dir / "clash");
    EXPECT_EQ(labelled.exitCode, 1);
    EXPECT_EQ(labelled.out, "a\n" + Conflict("X\n", "b\n", "B\n", "M") + "c\nd\ne\n" +
                                Conflict("Y\n", "f\n", "F\n", "M"));

    makeFile(m_dir / "one", "a\nX\nc\nd\ne\nf\n");
    EXPECT_EQ(Merge3({}, m_dir / "one").err, "dirsift: 1 conflict\n");
}

// The usual use: the merge copy itself replaced by its merge, conflicts and all, its
// mode as it was.
TEST_F(Merge3CommandTest, WritesTheOutputFileWholeWithItsMode) {
    // With the common umask 022 a newly made file would have 0644, so 0640 shows that the mode was
    // carried over.
    ASSERT_EQ(::chmod((m_dir / "clash").c_str(), 0640), 0);
    ProgramRun run =
        Merge3({"-o", m_dir / "clash", "-L", "N", "-L", "O", "-L", "M"}, m_dir / "clash");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(readFile(m_dir / "clash"), "a\n" + Conflict("X\n", "b\n", "B\n", "M") + "c\nd\ne\n" +
                                             Conflict("Y\n", "f\n", "F\n", "M"));
    struct stat status;
    ASSERT_EQ(::stat((m_dir / "clash").c_str(), &status), 0);
    // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(status.st_mode & 07777, 0640u);

    EXPECT_EQ(Merge3({"-o", m_dir / "merged"}, m_dir / "clean").exitCode, 0);
    EXPECT_EQ(readFile(m_dir / "merged"), "a\nB\nc\nD\ne\nF\n");

    // The merge itself is clean, so the status 2 comes from the output alone.
    ProgramRun nowhere = Merge3({"-o", m_dir / "missing/merged"}, m_dir / "clean");
    EXPECT_EQ(nowhere.exitCode, 2);
    EXPECT_EQ(nowhere.err, "dirsift: " + (m_dir / "missing/merged") +
                               ": cannot be written: No such file or directory\n");
}

// Nothing is written when a file cannot be merged: standard output stays empty and the
// file -o names keeps its bytes.
TEST_F(Merge3CommandTest, RefusesBinaryAndUnreadableFilesWritingNothing) {
    // Opening a FIFO for reading waits for a writer, and none comes here: the program has to
    // refuse it by its type or the test would hang.
    ASSERT_EQ(::mkfifo((m_dir / "fifo").c_str(), 0644), 0);
    // The s suffix keeps the NUL; as a plain literal the string would end at "a\n".
    makeFile(m_dir / "binary", "a\n\0b\n"s);
    const std::string role[] = {"new", "old", "merge"};
    struct Case {
        size_t file; // which of the three is replaced
        std::string path;
        std::string error;
    };
    const Case cases[] = {
        {0, m_dir / "binary", "dirsift: " + (m_dir / "binary") + ": cannot merge a binary file\n"},
        {1, m_dir / "binary", "dirsift: " + (m_dir / "binary") + ": cannot merge a binary file\n"},
        {2, m_dir / "binary", "dirsift: " + (m_dir / "binary") + ": cannot merge a binary file\n"},
        {1, m_dir / "missing",
         "dirsift: " + (m_dir / "missing") + ": No such file or directory\n"},
        {2, m_dir / "fifo", "dirsift: " + (m_dir / "fifo") + ": Is a FIFO\n"},
    };
    // Every case runs with and without -o, and this file must survive both, so it is made once
    // before the loop.
    makeFile(m_dir / "target", "kept\n");
    for (const Case& c : cases) {
        std::vector<std::string> files = {m_dir / "new", m_dir / "old", m_dir / "clean"};
        files[c.file] = c.path;
        for (bool toFile : {false, true}) {
            std::vector<std::string> args = {"--merge3", files[0], files[1], files[2]};
            if (toFile) {
                args.insert(args.end(), {"-o", m_dir / "target"});
            }
            ProgramRun run = RunProgram({args, ""});
            EXPECT_EQ(run.exitCode, 2) << role[c.file] << " " << c.path;
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, c.error);
            EXPECT_EQ(readFile(m_dir / "target"), "kept\n");
        }
    }
    // A NUL past the first 8 KiB is a byte of a text.
    const std::string late = std::string(8192, 'x') + "\n\0\n"s;
    // The NUL stands at offset 8193, after 8192 letters and a line feed. Old and merge are the
    // same file below, so the new text must come out unchanged.
    makeFile(m_dir / "late", late);
    const ProgramRun text =
        RunProgram({{"--merge3", m_dir / "late", m_dir / "old", m_dir / "old"}, ""});
    EXPECT_EQ(text.exitCode, 0);
    // Compared as a bool so that a failure does not print the whole text.
    EXPECT_TRUE(text.out == late);
}

TEST_F(Merge3CommandTest, ATextThatCannotBeWrittenIsAFailure) {
    ProgramLaunch launch{{"--merge3", m_dir / "new", m_dir / "old", m_dir / "clean"}, ""};
    // Each write to /dev/full fails with ENOSPC, so a merge that is otherwise clean has to end
    // with status 2 and a reason.
    launch.stdoutPath = "/dev/full";
    ProgramRun run = RunProgram(launch);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("cannot write the text"), std::string::npos) << run.err;
}

} // namespace

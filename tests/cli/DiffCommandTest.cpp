#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

namespace {

ProgramRun RunDirsift(const std::vector<std::string>& args, bool terminal = false) {
    return RunProgram(
        {args, "", terminal ? ProgramLaunch::Terminal::Stdout : ProgramLaunch::Terminal::None});
}

class DiffCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        makeFile(m_dir / "new", "a\nb\nc\n");
        makeFile(m_dir / "old", "a\nx\nc\n");
    }

    TempDir m_dir;
};

TEST_F(DiffCommandTest, WritesTheViewerTextWithoutMarkers) {
    ProgramRun run = RunDirsift({"--diff", m_dir / "new", m_dir / "old"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "     1     1 | a\n     2 >>>>> | b\n <<<<<     2 | x\n     3     3 | c\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(DiffCommandTest, ExitsZeroWithoutChanges) {
    ProgramRun run = RunDirsift({"--diff", m_dir / "new", m_dir / "new"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "     1     1 | a\n     2     2 | b\n     3     3 | c\n");
    EXPECT_EQ(run.err, "");

    makeFile(m_dir / "empty", "");
    run = RunDirsift({"--diff", m_dir / "empty", m_dir / "empty"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
}

TEST_F(DiffCommandTest, ColoursRunsOnATerminal) {
    ProgramRun run = RunDirsift({"--diff", m_dir / "new", m_dir / "old"}, true);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "     1     1 | a\n"
                       "\x1b[30;103m     2 >>>>> | b\x1b[0m\n"
                       "\x1b[30;101m <<<<<     2 | x\x1b[0m\n"
                       "     3     3 | c\n");
}

// Written by a build that still drew the text's markers for the colours: the output of
// a real example and of a generated pair (changes at both ends, CR LF, a Latin-1 byte,
// no final line feed) stays the same byte for byte. The terminal's copies were written
// again when the changed words got their marks; without those marks they are the same.
TEST_F(DiffCommandTest, OutputOfKnownPairsIsUnchanged) {
    const std::string source = DIRSIFT_SOURCE_DIR;
    const std::string data = source + "/tests/cli/data/";
    struct Case {
        std::string newFile, oldFile, expected;
    };
    const Case cases[] = {
        {source + "/examples/new/src/calc.c", source + "/examples/old/src/calc.c", "calc.c"},
        {data + "generated-new", data + "generated-old", "generated"},
    };
    for (const Case& c : cases) {
        for (bool terminal : {false, true}) {
            ProgramRun run = RunDirsift({"--diff", c.newFile, c.oldFile}, terminal);
            EXPECT_EQ(run.exitCode, 1) << c.expected;
            EXPECT_EQ(run.out, readFile(data + c.expected + (terminal ? ".tty" : ".diff")))
                << c.expected << " on a terminal: " << terminal;
        }
    }
}

// Files that differ where the line text cannot show it: the reason, and exit 1 since the
// bytes differ; binary files and the null device as diff takes them.
TEST_F(DiffCommandTest, SaysHowFilesDifferThatTheTextCannotShow) {
    makeFile(m_dir / "crlf", "a\r\nb\r\nc\r\n");
    makeFile(m_dir / "unended", "a\nb\nc");
    makeFile(m_dir / "crlf-unended", "a\r\nb\r\nc");
    makeFile(m_dir / "binary", std::string("a\0b\n", 4));
    makeFile(m_dir / "binary2", std::string("a\0c\n", 4));
    const std::string threeLines = "     1     1 | a\n     2     2 | b\n     3     3 | c\n";
    const std::string lineEnds =
        "dirsift: the files differ only in their line ends (CR LF against LF)\n";
    struct Case {
        std::string newFile, oldFile;
        int exitCode;
        std::string out, err;
    };
    const Case cases[] = {
        {m_dir / "crlf", m_dir / "new", 1, threeLines, lineEnds},
        {m_dir / "new", m_dir / "crlf", 1, threeLines, lineEnds},
        {m_dir / "unended", m_dir / "new", 1, threeLines,
         "dirsift: the files differ only in the final line feed\n"},
        {m_dir / "crlf-unended", m_dir / "new", 1, threeLines,
         "dirsift: the files differ only in their line ends (CR LF against LF) and the final "
         "line feed\n"},
        {m_dir / "binary", m_dir / "binary2", 1,
         "Binary files " + (m_dir / "binary") + " and " + (m_dir / "binary2") + " differ\n", ""},
        {m_dir / "binary", m_dir / "new", 1,
         "Binary files " + (m_dir / "binary") + " and " + (m_dir / "new") + " differ\n", ""},
        {m_dir / "binary", m_dir / "binary", 0, "", ""},
        {m_dir / "new", "/dev/null", 1, "     1 >>>>> | a\n     2 >>>>> | b\n     3 >>>>> | c\n",
         ""},
        {"/dev/null", m_dir / "old", 1, " <<<<<     1 | a\n <<<<<     2 | x\n <<<<<     3 | c\n",
         ""},
        {"/dev/null", "/dev/null", 0, "", ""},
    };
    for (const Case& c : cases) {
        ProgramRun run = RunDirsift({"--diff", c.newFile, c.oldFile});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.newFile << " " << c.oldFile;
        EXPECT_EQ(run.out, c.out) << c.newFile << " " << c.oldFile;
        EXPECT_EQ(run.err, c.err) << c.newFile << " " << c.oldFile;
    }
}

// Asked to strip the CR, every form of --diff takes CR LF and LF for the same line end:
// the exit status must not depend on whether the text is unified, or printed at all.
TEST_F(DiffCommandTest, StripTrailingCrMakesCrLfTheSameLineEndInEveryForm) {
    makeFile(m_dir / "crlf", "a\r\nb\r\nc\r\n");
    makeFile(m_dir / "crlf-unended", "a\r\nb\r\nc");
    const std::string threeLines = "     1     1 | a\n     2     2 | b\n     3     3 | c\n";
    const std::vector<std::string> forms[] = {{}, {"-q"}, {"-u"}, {"-u", "-q"}};
    for (const std::vector<std::string>& form : forms) {
        SCOPED_TRACE(form.size() == 0 ? "viewer text" : form.back());
        const auto diff = [&](const std::string& newFile) {
            std::vector<std::string> args = {"--diff", "--strip-trailing-cr"};
            args.insert(args.end(), form.begin(), form.end());
            args.insert(args.end(), {newFile, m_dir / "new"});
            return RunDirsift(args);
        };
        const bool text = form.empty();
        ProgramRun same = diff(m_dir / "crlf");
        EXPECT_EQ(same.exitCode, 0);
        EXPECT_EQ(same.err, "");
        EXPECT_EQ(same.out, text ? threeLines : "");
        ProgramRun unended = diff(m_dir / "crlf-unended");
        EXPECT_EQ(unended.exitCode, 1);
        EXPECT_EQ(unended.err,
                  text ? "dirsift: the files differ only in the final line feed\n" : "");
    }
}

// To diff -w and -b a CR and a missing final line feed are white space: files that
// differ only there are the same, in every form; -i leaves line ends counting.
TEST_F(DiffCommandTest, IgnoredWhiteSpaceTakesTheLineEndsWithIt) {
    makeFile(m_dir / "crlf-unended", "a\r\nb\r\nc");
    const std::vector<std::string> forms[] = {{}, {"-q"}, {"-u"}};
    for (const std::vector<std::string>& form : forms) {
        for (const char* flag : {"-w", "-b", "-i"}) {
            SCOPED_TRACE(std::string(flag) + (form.empty() ? "" : " " + form.back()));
            std::vector<std::string> args = {"--diff", flag};
            args.insert(args.end(), form.begin(), form.end());
            args.insert(args.end(), {m_dir / "crlf-unended", m_dir / "new"});
            ProgramRun run = RunDirsift(args);
            const bool ignored = std::string(flag) != "-i";
            EXPECT_EQ(run.exitCode, ignored ? 0 : 1);
            EXPECT_EQ(run.err, ignored || !form.empty()
                                   ? ""
                                   : "dirsift: the files differ only in their line ends (CR LF "
                                     "against LF) and the final line feed\n");
            if (form == std::vector<std::string>{"-u"}) {
                EXPECT_EQ(run.out.empty(), ignored);
            }
        }
    }
}

// diff's flags: lines equal under them are common lines with the new file's text, blank
// lines that -B leaves out read as unchanged ones, and the exit status follows what still
// counts.
TEST_F(DiffCommandTest, LineOptionsDecideWhatCounts) {
    makeFile(m_dir / "spaced", "A\n\n  b\t\nc\n");
    makeFile(m_dir / "plain", "a\nb\nc\n");
    struct Case {
        std::vector<std::string> flags;
        int exitCode;
        std::string out;
    };
    const Case cases[] = {
        {{"-w", "-i"},
         1,
         "     1     1 | A\n     2 >>>>> | \n     3     2 |   b\t\n     4     3 | c\n"},
        {{"-wiB"},
         0,
         "     1     1 | A\n     2       | \n     3     2 |   b\t\n     4     3 | c\n"},
        {{"-b", "-B"},
         1,
         "     1 >>>>> | A\n     2 >>>>> | \n     3 >>>>> |   b\t\n <<<<<     1 | a\n"
         " <<<<<     2 | b\n     4     3 | c\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.flags;
        args.insert(args.begin(), "--diff");
        args.push_back(m_dir / "spaced");
        args.push_back(m_dir / "plain");
        ProgramRun run = RunDirsift(args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.flags[0];
        EXPECT_EQ(run.out, c.out) << c.flags[0];
        EXPECT_EQ(run.err, "") << c.flags[0];
    }
}

TEST_F(DiffCommandTest, ListsOneSide) {
    ProgramRun run = RunDirsift({"--new-only", m_dir / "new"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "     1 ----- | a\n     2 ----- | b\n     3 ----- | c\n");
    run = RunDirsift({"--old-only", m_dir / "old"}, true);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, " -----     1 | a\n -----     2 | x\n -----     3 | c\n");
}

// A binary file has no lines to number: its bytes would reach a pager or a terminal as
// they are. It is named as --diff names binary files, and as the viewer lists it.
TEST_F(DiffCommandTest, ListsABinaryFileByItsNameAndSize) {
    makeFile(m_dir / "binary", std::string("a\0b\n\x1b[2J", 8));
    for (const char* side : {"--new-only", "--old-only"}) {
        ProgramRun run = RunDirsift({side, m_dir / "binary"});
        EXPECT_EQ(run.exitCode, 0) << side;
        EXPECT_EQ(run.out, "Binary file " + (m_dir / "binary") + " (8 bytes)\n") << side;
        EXPECT_EQ(run.err, "") << side;
    }
}

TEST_F(DiffCommandTest, NamesTheFileThatCannotBeOpenedAndWhy) {
    ASSERT_EQ(::mkfifo((m_dir / "fifo").c_str(), 0644), 0);
    struct Case {
        std::vector<std::string> args;
        std::string culprit;
        std::string reason;
    };
    const Case cases[] = {
        {{"--diff", m_dir / "missing", m_dir / "old"},
         m_dir / "missing",
         "No such file or directory"},
        {{"--diff", m_dir / "new", m_dir.Path()}, m_dir.Path(), "Is a directory"},
        {{"--diff", m_dir / "new", m_dir / "new/below"}, m_dir / "new/below", "Not a directory"},
        {{"--new-only", m_dir / "missing"}, m_dir / "missing", "No such file or directory"},
        {{"--old-only", m_dir / "fifo"}, m_dir / "fifo", "Is a FIFO"},
        {{"--diff", m_dir / "new", "/dev/zero"}, "/dev/zero", "Is a device"},
        // A regular file that opens but cannot be read from its start.
        {{"--diff", "/proc/self/mem", m_dir / "new"}, "/proc/self/mem", "Input/output error"},
    };
    for (const Case& c : cases) {
        ProgramRun run = RunDirsift(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.culprit;
        EXPECT_EQ(run.out, "") << c.culprit;
        EXPECT_EQ(run.err, "dirsift: " + c.culprit + ": " + c.reason + "\n");
    }
    // Root opens files of any mode.
    if (::geteuid() != 0) {
        makeFile(m_dir / "locked", "x\n");
        ::chmod((m_dir / "locked").c_str(), 0);
        ProgramRun run = RunDirsift({"--diff", m_dir / "locked", m_dir / "old"});
        EXPECT_EQ(run.err, "dirsift: " + (m_dir / "locked") + ": Permission denied\n");
    }
}

// A file larger than the memory the program may take is one it cannot read, in every
// mode. (The sanitizers reserve more address space than any such limit.)
TEST_F(DiffCommandTest, AFileTooLargeForMemoryIsSaidAndExitsTwo) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers need the address space";
#endif
    makeSparseFile(m_dir / "huge", 600LL << 20);
    const std::vector<std::string> commands[] = {
        {"--new-only", m_dir / "huge"},
        {"--old-only", m_dir / "huge"},
        {"--diff", m_dir / "huge", m_dir / "old"},
        {"--merge3", m_dir / "new", m_dir / "old", m_dir / "huge"},
    };
    for (const std::vector<std::string>& args : commands) {
        ProgramLaunch launch{args, ""};
        launch.addressSpace = 512LL << 20;
        ProgramRun run = RunProgram(launch);
        EXPECT_EQ(run.exitCode, 2) << args[0];
        EXPECT_EQ(run.err,
                  "dirsift: " + (m_dir / "huge") + ": Too large to be held in memory\n")
            << args[0];
    }
}

// Two files of 4,000,000 short lines, one in a hundred changed: under a limit they fit
// in, the options' compared forms fit too; where the computation runs out of memory, it
// says so and exits 2, never aborts.
TEST_F(DiffCommandTest, MemoryThatRunsShortIsSaidAndExitsTwo) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers need the address space";
#endif
    std::string newBytes;
    std::string oldBytes;
    char line[32];
    for (int i = 0; i < 4000000; ++i) {
        std::snprintf(line, sizeof line, "l%014d\n", i);
        newBytes += line;
        line[0] = i % 100 == 0 ? 'x' : 'l';
        oldBytes += line;
    }
    makeFile(m_dir / "long-new", newBytes);
    makeFile(m_dir / "long-old", oldBytes);
    const struct {
        long long limit;
        std::vector<std::string> options;
        int exitCode;
    } cases[] = {
        {400'000'000, {}, 1},
        {400'000'000, {"-w", "-b", "-i"}, 1},
        {400'000'000, {"-i", "-u"}, 1},
        {250'000'000, {}, 2},
        {250'000'000, {"-w"}, 2},
    };
    for (const auto& c : cases) {
        ProgramLaunch launch{{"--diff"}, ""};
        launch.args.insert(launch.args.end(), c.options.begin(), c.options.end());
        launch.args.push_back(m_dir / "long-new");
        launch.args.push_back(m_dir / "long-old");
        launch.addressSpace = c.limit;
        launch.stdoutPath = "/dev/null";
        const ProgramRun run = RunProgram(launch);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.limit << " " << c.options.size() << run.err;
        EXPECT_EQ(run.err, c.exitCode == 1 ? "" : "dirsift: Too large to be held in memory\n");
    }
}

// Lines of a file that would drive the terminal: escaped there (tabs kept), byte for
// byte into a pipe.
TEST_F(DiffCommandTest, ControlBytesReachATerminalEscapedAndAPipeAsTheyAre) {
    makeFile(m_dir / "odd", "a\n\x1b]2;owned\x07\tx\x1b[2J\xc2\x9b"
                            "1m\r\nc\n");
    ProgramRun piped = RunDirsift({"--new-only", m_dir / "odd"});
    EXPECT_EQ(piped.out, "     1 ----- | a\n     2 ----- | \x1b]2;owned\x07\tx\x1b[2J\xc2\x9b"
                         "1m\n     3 ----- | c\n")
        << "the CR goes with the line end";
    ProgramRun shown = RunDirsift({"--diff", m_dir / "odd", m_dir / "new"}, true);
    EXPECT_EQ(shown.exitCode, 1);
    EXPECT_NE(shown.out.find(" | \\033]2;owned\\a\tx\\033[2J\\302\\2331m"), std::string::npos)
        << shown.out;
    EXPECT_EQ(shown.out.find("\x1b]"), std::string::npos) << shown.out;
    EXPECT_EQ(shown.out.find("\x1b[2J"), std::string::npos) << shown.out;
}

// A quit signal, pending when the program starts or arriving while the text is written,
// ends it with the status of an interrupted command (never killed by the signal itself).
TEST_F(DiffCommandTest, QuitSignalsEndWith128PlusTheirNumber) {
    std::string big;
    for (int i = 0; i < 20000; ++i) {
        big += "line " + std::to_string(i) + "\n";
    }
    makeFile(m_dir / "big", big);
    for (int signal : {SIGINT, SIGTERM}) {
        ProgramLaunch launch{{"--diff", m_dir / "big", m_dir / "old"}, ""};
        launch.pendingSignal = signal;
        ProgramRun pending = RunProgram(launch);
        EXPECT_EQ(pending.exitCode, 128 + signal) << signal;
        EXPECT_EQ(pending.out, "") << signal;
        launch.pendingSignal = 0;
        EXPECT_EQ(SignalWhileWriting(launch, signal), 128 + signal) << signal;
    }
}

TEST_F(DiffCommandTest, ATextThatCannotBeWrittenIsAFailure) {
    // Equal files, which alone would exit 0, as well as differing ones.
    const std::vector<std::string> commands[] = {
        {"--diff", m_dir / "new", m_dir / "new"},
        {"--diff", m_dir / "new", m_dir / "old"},
        {"--new-only", m_dir / "new"},
        {"--old-only", m_dir / "new"},
    };
    for (const std::vector<std::string>& args : commands) {
        ProgramLaunch launch{args, ""};
        launch.stdoutPath = "/dev/full";
        ProgramRun run = RunProgram(launch);
        EXPECT_EQ(run.exitCode, 2) << args[0];
        EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
    }
}

} // namespace

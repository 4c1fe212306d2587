#include "TempDir.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

struct DiffRun {
    int status = -1;
    std::string out;
    std::string err;
};

// $DIRSIFT_BINARY, else the build tree's app/dirsift beside this test's tests/cli/.
std::string DiffBinary() {
    namespace fs = std::filesystem;
    const char* variable = std::getenv("DIRSIFT_BINARY");
    std::error_code error;
    fs::path binary =
        variable ? fs::path(variable)
                 : fs::read_symlink("/proc/self/exe", error).parent_path() / "../../app/dirsift";
    return fs::exists(binary, error) ? binary.string() : "";
}

// Reads both descriptors to their ends (a terminal's end shows as EIO).
void ReadBoth(int outFd, int errFd, DiffRun& run) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    while ((fds[0].fd >= 0 || fds[1].fd >= 0) && ::poll(fds, 2, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, size_t(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
            }
        }
    }
}

// Runs the program with standard output on a pipe, or on a raw terminal.
DiffRun RunDirsift(const std::vector<std::string>& args, bool terminal = false) {
    int out[2];
    int err[2];
    DiffRun run;
    if (::pipe(err) != 0 ||
        (terminal ? ::openpty(&out[0], &out[1], nullptr, nullptr, nullptr) : ::pipe(out)) != 0) {
        return run;
    }
    if (terminal) {
        termios raw;
        ::tcgetattr(out[1], &raw);
        ::cfmakeraw(&raw); // no LF to CR LF on the way out
        ::tcsetattr(out[1], TCSANOW, &raw);
    }
    std::string binary = DiffBinary();
    std::vector<char*> argv{binary.data()};
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ::close(out[0]);
        ::close(err[0]);
        ::execv(binary.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    ReadBoth(out[0], err[0], run);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class DiffCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (DiffBinary().empty()) {
            GTEST_SKIP() << "the dirsift binary is not built";
        }
        makeFile(m_dir / "new", "a\nb\nc\n");
        makeFile(m_dir / "old", "a\nx\nc\n");
    }

    TempDir m_dir;
};

TEST_F(DiffCommandTest, WritesTheViewerTextWithoutMarkers) {
    DiffRun run = RunDirsift({"--diff", m_dir / "new", m_dir / "old"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "     1     1 | a\n     2 >>>>> | b\n <<<<<     2 | x\n     3     3 | c\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(DiffCommandTest, ExitsZeroWithoutChanges) {
    makeFile(m_dir / "same", "a\r\nb\r\nc");
    DiffRun run = RunDirsift({"--diff", m_dir / "new", m_dir / "same"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "     1     1 | a\n     2     2 | b\n     3     3 | c\n");

    makeFile(m_dir / "empty", "");
    run = RunDirsift({"--diff", m_dir / "empty", m_dir / "empty"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
}

TEST_F(DiffCommandTest, ColoursRunsOnATerminal) {
    DiffRun run = RunDirsift({"--diff", m_dir / "new", m_dir / "old"}, true);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "     1     1 | a\n"
                       "\x1b[30;103m     2 >>>>> | b\x1b[0m\n"
                       "\x1b[30;101m <<<<<     2 | x\x1b[0m\n"
                       "     3     3 | c\n");
}

TEST_F(DiffCommandTest, ListsOneSide) {
    DiffRun run = RunDirsift({"--new-only", m_dir / "new"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "     1 ----- | a\n     2 ----- | b\n     3 ----- | c\n");
    run = RunDirsift({"--old-only", m_dir / "old"}, true);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, " -----     1 | a\n -----     2 | x\n -----     3 | c\n");
}

TEST_F(DiffCommandTest, NamesTheFileThatCannotBeOpened) {
    ASSERT_EQ(::mkfifo((m_dir / "fifo").c_str(), 0644), 0);
    struct Case {
        std::vector<std::string> args;
        std::string culprit;
    };
    const Case cases[] = {
        {{"--diff", m_dir / "missing", m_dir / "old"}, m_dir / "missing"},
        {{"--diff", m_dir / "new", m_dir / "fifo"}, m_dir / "fifo"},
        {{"--diff", m_dir / "new", m_dir.Path()}, m_dir.Path()},
        {{"--new-only", m_dir / "missing"}, m_dir / "missing"},
        {{"--old-only", m_dir / "fifo"}, m_dir / "fifo"},
    };
    for (const Case& c : cases) {
        DiffRun run = RunDirsift(c.args);
        EXPECT_EQ(run.status, 2) << c.culprit;
        EXPECT_EQ(run.out, "") << c.culprit;
        EXPECT_NE(run.err.find(c.culprit), std::string::npos) << run.err;
    }
}

} // namespace

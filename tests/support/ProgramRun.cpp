/*
 * Runs the program in a forked child and reports its output and how it ended. Both ways of running
 * it share the child's setup, which redirects the streams, applies the launch options and then
 * replaces the process; the parent keeps the read ends. One way collects both streams to their
 * ends, the other lets a small pipe fill up and sends a signal while the program is stuck writing.
 */
#include "tests/support/ProgramRun.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

std::string ProgramPath() {
    // A variable that is set but empty counts as unset.
    if (const char* binary = std::getenv("DIRSIFT_BINARY"); binary && *binary) {
        return binary;
    }
    return DIRSIFT_BINARY_PATH;
}

namespace {

// Reads both descriptors to their ends (a terminal's end shows as EIO).
void Collect(int outFd, int errFd, ProgramRun& run) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int open = 2;
    // Both streams are read in turn as data comes: reading one to its end first could hang, with
    // the program blocked on the other's full pipe.
    while (open > 0 && ::poll(fds, 2, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
            // A closed stream has descriptor -1, which poll skips. Any event leads to a read,
            // hangups included, since only the read tells remaining data from the end.
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                // An interrupted read leaves the stream open for the next round; an end or any
                // other error closes it and lowers the count that keeps the loop going.
                sinks[i]->append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

// A pipe, or a raw terminal (no LF to CR LF on the way out) of 80 columns.
bool OpenChannel(int fds[2], bool terminal) {
    if (!terminal) {
        return ::pipe(fds) == 0;
    }
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 24;
    // The master goes to index 0 and the slave to index 1, matching a pipe's read and write ends,
    // so callers treat both kinds alike.
    if (::openpty(&fds[0], &fds[1], nullptr, nullptr, &size) != 0) {
        return false;
    }
    termios raw;
    ::tcgetattr(fds[1], &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(fds[1], TCSANOW, &raw);
    return true;
}

// Runs in the child and never returns: exit code 126 means the user could not be changed, 127 that
// the program could not be started. The order matters. The output file is opened before root is
// given up, and the group changes before the user, since an ordinary user may no longer change it.
[[noreturn]] void StartProgram(const ProgramLaunch& launch, int out[2], int err[2]) {
    TakeQuitSignalsAsFromATerminal();
    // Raised here, blocked, it is pending before the program starts, however late the
    // parent would be scheduled to send it.
    if (launch.pendingSignal != 0) {
        ::raise(launch.pendingSignal);
    }
    ::dup2(out[1], STDOUT_FILENO);
    if (!launch.stdoutPath.empty()) {
        ::dup2(::open(launch.stdoutPath.c_str(), O_WRONLY), STDOUT_FILENO);
    }
    ::dup2(err[1], STDERR_FILENO);
    ::close(out[0]);
    ::close(err[0]);
    // Root reads files of any mode.
    if (launch.ordinaryUser && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
        ::_exit(126);
    }
    // The limit survives execv, so it holds for the program itself.
    if (launch.addressSpace != 0) {
        const rlimit limit{rlim_t(launch.addressSpace), rlim_t(launch.addressSpace)};
        ::setrlimit(RLIMIT_AS, &limit);
    }
    if (!launch.configDir.empty()) {
        ::setenv("DIRSIFT_CONFIG_DIR", launch.configDir.c_str(), 1);
    }
    for (const auto& [name, value] : launch.environment) {
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    // Comes after one list of variables and before the other: a name also in environment ends up
    // unset, while one also in set ends up with that value.
    for (const std::string& name : launch.unset) {
        ::unsetenv(name.c_str());
    }
    for (const auto& [name, value] : launch.set) {
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    // Looked up after the variables are changed, so a DIRSIFT_BINARY given in the launch options
    // decides here.
    std::string binary = launch.program.empty() ? ProgramPath() : launch.program;
    // The array only borrows its strings, which live until execv, and must end with a null
    // pointer.
    std::vector<char*> argv{binary.data()};
    for (const std::string& arg : launch.args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
}

} // namespace

void TakeQuitSignalsAsFromATerminal() {
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
}

ProgramRun RunProgram(const ProgramLaunch& launch) {
    int out[2];
    int err[2];
    if (!OpenChannel(out, launch.terminal == ProgramLaunch::Terminal::Stdout) ||
        !OpenChannel(err, launch.terminal == ProgramLaunch::Terminal::Stderr)) {
        return {};
    }
    // A pending signal is blocked across the fork, so the program sees it only once it
    // has started and unblocks it.
    sigset_t block;
    sigset_t previous;
    sigemptyset(&block);
    if (launch.pendingSignal != 0) {
        sigaddset(&block, launch.pendingSignal);
    }
    ::sigprocmask(SIG_BLOCK, &block, &previous);
    pid_t pid = ::fork();
    if (pid == 0) {
        StartProgram(launch, out, err);
    }
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    ::close(out[1]);
    ::close(err[1]);
    ProgramRun run;
    // Reaches an end only because the parent has closed its own write ends. The wait comes
    // afterwards, since a program with more output than a pipe holds cannot exit until it is read.
    Collect(out[0], err[0], run);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

int SignalWhileWriting(const ProgramLaunch& launch, int signal) {
    int out[2];
    // The call returns the size the kernel really gave, which may be rounded up; anything but 4096
    // would break the test for a full pipe below, so it yields -3.
    if (::pipe(out) != 0 || ::fcntl(out[1], F_SETPIPE_SZ, 4096) != 4096) {
        return -3;
    }
    // The child's setup expects a pair of descriptors; there is no read end here, and closing -1
    // does nothing.
    int err[2] = {-1, ::open("/dev/null", O_WRONLY)};
    pid_t child = ::fork();
    if (child == 0) {
        StartProgram(launch, out, err);
    }
    ::close(out[1]);
    ::close(err[1]);
    int status = 0;
    // Asks each millisecond how many bytes wait unread. A nonzero result from waitpid means the
    // child is no longer running, so the pipe will never fill.
    for (int held = 0; held < 4096; ::usleep(1000)) {
        if (::ioctl(out[0], FIONREAD, &held) != 0 || ::waitpid(child, &status, WNOHANG) != 0) {
            ::close(out[0]);
            ::waitpid(child, &status, 0);
            return -2;
        }
    }
    ::kill(child, signal);
    char buffer[4096];
    // Empties the pipe so that a program which handles the signal can finish its blocked write and
    // exit; the loop ends when the last write end closes.
    while (::read(out[0], buffer, sizeof buffer) > 0) {
    }
    ::close(out[0]);
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

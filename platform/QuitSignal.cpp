#include "QuitSignal.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM};

volatile std::sig_atomic_t s_signal = 0;
volatile std::sig_atomic_t s_exitAtSignal = 0;
int s_pipe[2] = {-1, -1};
char s_lastBytes[16];
size_t s_lastSize = 0;

extern "C" void OnQuitSignal(int number) {
    int saved = errno;
    if (s_signal == 0) {
        s_signal = number;
    }
    if (s_exitAtSignal != 0) {
        [[maybe_unused]] ssize_t n = ::write(STDOUT_FILENO, s_lastBytes, s_lastSize);
        ::_exit(kQuitExitStatus);
    }
    if (s_pipe[1] >= 0) {
        char byte = 1;
        [[maybe_unused]] ssize_t n = ::write(s_pipe[1], &byte, 1);
    }
    errno = saved;
}

} // namespace

void InstallQuitSignals() {
    if (s_pipe[0] < 0 && ::pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        s_pipe[0] = s_pipe[1] = -1;
    }
    // No SA_RESTART: a write blocked on a reader that does not read (a pager) returns,
    // so the request is seen.
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigset_t unblock;
    sigemptyset(&unblock);
    for (int number : kSignals) {
        struct sigaction previous {};
        sigaction(number, nullptr, &previous);
        if (previous.sa_handler != SIG_IGN) {
            sigaction(number, &action, nullptr);
            sigaddset(&unblock, number);
        }
    }
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
}

int QuitSignalNumber() {
    return s_signal;
}

int QuitSignalFd() {
    return s_pipe[0];
}

void ExitAtQuitSignal(std::string_view lastBytes) {
    s_lastSize = std::min(lastBytes.size(), sizeof s_lastBytes);
    std::memcpy(s_lastBytes, lastBytes.data(), s_lastSize);
    s_exitAtSignal = 1;
    if (s_signal != 0) { // one that came before
        [[maybe_unused]] ssize_t n = ::write(STDOUT_FILENO, s_lastBytes, s_lastSize);
        ::_exit(kQuitExitStatus);
    }
}

} // namespace platform

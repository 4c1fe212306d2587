#include "platform/QuitSignal.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM};

// Atomics: the handler may run on any thread, reader threads included.
std::atomic<int> s_signal{0};
std::atomic<bool> s_exitAtSignal{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "used in a signal handler");
int s_pipe[2] = {-1, -1};
char s_lastBytes[16];
size_t s_lastSize = 0;

extern "C" void OnQuitSignal(int number) {
    int saved = errno;
    int none = 0;
    s_signal.compare_exchange_strong(none, number);
    if (s_exitAtSignal.load()) {
        [[maybe_unused]] ssize_t n = ::write(STDOUT_FILENO, s_lastBytes, s_lastSize);
        ::_exit(QuitExitStatus(s_signal.load()));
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
    return s_signal.load();
}

int QuitExitStatus() {
    return QuitExitStatus(s_signal.load());
}

int QuitSignalFd() {
    return s_pipe[0];
}

void ExitAtQuitSignal(std::string_view lastBytes) {
    s_lastSize = std::min(lastBytes.size(), sizeof s_lastBytes);
    std::memcpy(s_lastBytes, lastBytes.data(), s_lastSize);
    s_exitAtSignal.store(true); // after the bytes, for the handler
    if (s_signal.load() != 0) { // one that came before
        [[maybe_unused]] ssize_t n = ::write(STDOUT_FILENO, s_lastBytes, s_lastSize);
        ::_exit(QuitExitStatus());
    }
}

} // namespace platform

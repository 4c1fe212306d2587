#include "QuitRequest.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int s_signalPipe[2] = {-1, -1};

void OnQuitSignal(int) {
    int saved = errno;
    char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(s_signalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

CQuitRequest& CQuitRequest::Instance() {
    static CQuitRequest* s_instance = new CQuitRequest;
    return *s_instance;
}

CQuitRequest::CQuitRequest() {
    if (::pipe2(s_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(s_signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &CQuitRequest::OnSignalPipe);
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void CQuitRequest::WatchSession(QGuiApplication& app) {
    connect(&app, &QGuiApplication::commitDataRequest, this, &CQuitRequest::requested);
}

void CQuitRequest::OnSignalPipe() {
    char bytes[64];
    while (::read(s_signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    emit requested();
}

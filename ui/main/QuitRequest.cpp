#include "ui/main/QuitRequest.h"

#include "platform/QuitSignal.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <unistd.h>

CQuitRequest& CQuitRequest::Instance() {
    static CQuitRequest* s_instance = new CQuitRequest;
    return *s_instance;
}

// The signals themselves are taken from the start of main (platform::InstallQuitSignals);
// one that came before the window existed waits in the pipe.
CQuitRequest::CQuitRequest() {
    if (platform::QuitSignalFd() < 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(platform::QuitSignalFd(), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &CQuitRequest::OnSignalPipe);
}

void CQuitRequest::WatchSession(QGuiApplication& app) {
    connect(&app, &QGuiApplication::commitDataRequest, this, &CQuitRequest::requested);
}

void CQuitRequest::OnSignalPipe() {
    char bytes[64];
    while (::read(platform::QuitSignalFd(), bytes, sizeof bytes) > 0) {
    }
    emit requested();
}

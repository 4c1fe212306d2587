#include "ui/main/QuitRequest.h"

#include "platform/QuitSignal.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <unistd.h>

QuitRequest& QuitRequest::Instance() {
    static QuitRequest* s_instance = new QuitRequest;
    return *s_instance;
}

// The signals themselves are taken from the start of main (platform::InstallQuitSignals);
// one that came before the window existed waits in the pipe.
QuitRequest::QuitRequest() {
    if (platform::QuitSignalFd() < 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(platform::QuitSignalFd(), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &QuitRequest::OnSignalPipe);
}

void QuitRequest::WatchSession(QGuiApplication& app) {
    connect(&app, &QGuiApplication::commitDataRequest, this, &QuitRequest::requested);
}

void QuitRequest::OnSignalPipe() {
    char bytes[64];
    while (::read(platform::QuitSignalFd(), bytes, sizeof bytes) > 0) {
    }
    emit requested();
}

#pragma once

#include <QObject>

class QGuiApplication;

// The application is being asked to quit: SIGINT, SIGTERM or the end of the desktop
// session. The signals arrive through a pipe, so the request is served on the UI thread
// by the next event processing, also inside a running comparison.
class QuitRequest : public QObject {
    Q_OBJECT
public:
    // The process-wide notifier.
    static QuitRequest& Instance();

    // Also treats the end of the session as a quit request.
    void WatchSession(QGuiApplication& app);

signals:
    void requested();

private:
    QuitRequest();
    void OnSignalPipe();
};

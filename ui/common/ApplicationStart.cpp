#include "ui/common/ApplicationStart.h"

#include <cstdio>
#include <cstdlib>

namespace ui {

namespace {

QtMessageHandler s_previousHandler = nullptr;

// Qt's warnings name each platform that failed and why; they go on as usual. The fatal
// message that follows them is the end of the start.
void EndWhenNoPlatformStarts(QtMsgType type, const QMessageLogContext& context,
                             const QString& message) {
    if (type != QtFatalMsg) {
        s_previousHandler(type, context, message);
        return;
    }
    std::fputs("dirsift: cannot open the window: no window system could be reached (Qt's "
               "Wayland platform comes with qt6-wayland); --report and --diff need none\n",
               stderr);
    std::fflush(stderr);
    std::_Exit(kNoWindowSystemExit);
}

} // namespace

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv) {
    s_previousHandler = qInstallMessageHandler(EndWhenNoPlatformStarts);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(s_previousHandler);
    return app;
}

} // namespace ui

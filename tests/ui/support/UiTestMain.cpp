#include "platform/QuitSignal.h"
#include "tests/support/TempDir.h"

#include <QApplication>

#include <gtest/gtest.h>

// Window tests share one application, made before the first test and destroyed before
// the static destructors run (Qt's input devices must not outlive it). They never need
// a display, also when the build lists them.
// The quit signals are taken first, as the program's main takes them. What the windows
// keep of themselves (their sizes and places) goes to a state directory of the test's own,
// never the user's, so that no test starts from what another one left.
int main(int argc, char** argv) {
    platform::InstallQuitSignals();
    TempDir state;
    ::setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
    testing::InitGoogleTest(&argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}

#include "platform/QuitSignal.h"

#include <QApplication>

#include <gtest/gtest.h>

// Window tests share one application, made before the first test and destroyed before
// the static destructors run (Qt's input devices must not outlive it). They never need
// a display, also when the build lists them.
// The quit signals are taken first, as the program's main takes them.
int main(int argc, char** argv) {
    platform::InstallQuitSignals();
    testing::InitGoogleTest(&argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}

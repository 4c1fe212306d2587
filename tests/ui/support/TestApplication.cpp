#include "TestApplication.h"

#include <QApplication>

// The application lives until the process ends and is never destroyed: destroying it
// among the static destructors crashes in Qt's own input device clean-up.
void EnsureTestApplication() {
    static int argc = 1;
    static char name[] = "dirsift-test";
    static char* argv[] = {name, nullptr};
    static QApplication* s_application = new QApplication(argc, argv);
    (void)s_application;
}

#include "TestApplication.h"

#include <QApplication>

void EnsureTestApplication() {
    static int argc = 1;
    static char name[] = "dirsift-test";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

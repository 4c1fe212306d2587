#pragma once

#include "CommandLine.h"

// What the program hands to the window module (dirsift-window.so, loaded only when a
// window is wanted, so that the headless modes start without Qt): the arguments as given,
// for Qt, and as parsed.
struct WindowStart {
    int argc;
    char** argv;
    const CommandLine* line;
};

// The module's entries, each running its window until it closes and returning the exit
// status: the main window, and the difference viewer alone.
extern "C" {
using WindowEntry = int (*)(const WindowStart* start);
int DirSiftCompareWindow(const WindowStart* start);
int DirSiftViewerWindow(const WindowStart* start);
}

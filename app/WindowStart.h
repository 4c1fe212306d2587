#pragma once

#include "engine/BackgroundRun.h"
#include "cli/CommandLine.h"

#include <memory>

// What the program hands to the window module (dirsift-window.so, loaded only when a
// window is wanted, so that the headless modes start without Qt): the arguments as given,
// for Qt, and as parsed, and the main window's comparison when it is already going.
struct WindowStart {
    int argc;
    char** argv;
    const cli::CommandLine* line;
    std::unique_ptr<engine::BackgroundRun> early; // taken by the main window
};

// The module's entries, each running its window until it closes and returning the exit
// status: the main window, and the difference viewer alone.
extern "C" {
using WindowEntry = int (*)(WindowStart* start);
int DirSiftCompareWindow(WindowStart* start);
int DirSiftViewerWindow(WindowStart* start);
}

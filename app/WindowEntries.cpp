#include "app/WindowStart.h"
#include "ui/main/CCompareApp.h"

using namespace cli;

// The module's only exported symbols. What it shares with the program (the quit-signal
// state, the running run) lives once, in the core library that both link.
#define DIRSIFT_WINDOW_ENTRY extern "C" __attribute__((visibility("default")))

DIRSIFT_WINDOW_ENTRY int DirSiftCompareWindow(WindowStart* start) {
    const CommandLine& line = *start->line;
    return RunCompareApp(
        start->argc, start->argv, line.paths,
        {.quitWhenDone = line.quitWhenDone, .jobs = line.jobs, .storeHistory = !line.noHistory},
        std::move(start->early));
}

DIRSIFT_WINDOW_ENTRY int DirSiftViewerWindow(WindowStart* start) {
    const CommandLine& line = *start->line;
    return RunViewerApp(start->argc, start->argv, line.paths[0], line.paths[1], line.quitWhenDone,
                        line.sideBySide);
}

DIRSIFT_WINDOW_ENTRY int DirSiftMergeWindow(WindowStart* start) {
    const CommandLine& line = *start->line;
    return RunMergeViewApp(start->argc, start->argv, {line.paths[0], line.paths[1], line.paths[2]},
                           line.quitWhenDone);
}

#include "app/WindowModule.h"
#include "cli/CommandLine.h"
#include "cli/DiffCommand.h"
#include "cli/ReportCommand.h"
#include "cli/StandardOutput.h"
#include "engine/BackgroundRun.h"
#include "platform/QuitSignal.h"

#include <cstdio>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    platform::InstallQuitSignals();
    CommandLine line = ParseCommandLine(argc, argv);
    switch (line.mode) {
    case CommandLine::Mode::Help:
        return PrintText(UsageText(), "usage text");
    case CommandLine::Mode::Version:
        return PrintText(VersionText(), "version");
    case CommandLine::Mode::Invalid:
        std::fprintf(stderr, "dirsift: %s\nTry 'dirsift --help'.\n", line.error.c_str());
        return 2;
    case CommandLine::Mode::Report:
        return RunReportCommand(line.paths[0], line.paths[1], line.jobs);
    case CommandLine::Mode::Diff:
        return RunDiffCommand(line.paths[0], line.paths[1]);
    case CommandLine::Mode::NewOnly:
        return RunListingCommand(true, line.paths[0]);
    case CommandLine::Mode::OldOnly:
        return RunListingCommand(false, line.paths[0]);
    case CommandLine::Mode::Viewer:
        return RunWindow(WindowStart{argc, argv, &line, nullptr});
    case CommandLine::Mode::Window:
        break;
    }
    // The comparison of the command line's directories starts before the window system
    // and its module are loaded.
    std::unique_ptr<CBackgroundRun> early;
    if (line.paths.size() >= 2 && platform::QuitSignalNumber() == 0) {
        early = CBackgroundRun::ForCommandLine(line.paths[0], line.paths[1], line.jobs);
    }
    return RunWindow(WindowStart{argc, argv, &line, std::move(early)});
}

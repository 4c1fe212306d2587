#include "app/WindowModule.h"
#include "cli/CommandLine.h"
#include "cli/DiffCommand.h"
#include "cli/ReportCommand.h"
#include "cli/StandardOutput.h"
#include "engine/BackgroundRun.h"
#include "engine/DirInput.h"
#include "platform/CompareSettings.h"
#include "platform/PatternFile.h"
#include "platform/QuitSignal.h"

#include <cstdio>
#include <memory>
#include <string>

using namespace cli;
using namespace engine;

namespace {

// The comparison of the command line's directories, started before the window system and
// its module are loaded; the window's first Start follows it. Roots the start checks
// refuse start nothing: that Start shows why.
std::unique_ptr<BackgroundRun> StartEarlyRun(const CommandLine& line) {
    if (line.paths.size() < 2 || platform::QuitSignalNumber() != 0) {
        return nullptr;
    }
    RunRequest request;
    request.jobs = line.jobs;
    if (PrepareRoots(line.paths[0], line.paths[1], request)) {
        return nullptr;
    }
    request.patterns = platform::LoadPatterns(platform::PatternFilePaths().patternFile);
    request.ignoreLineEnds = platform::LoadIgnoreLineEnds();
    request.findMoves = platform::LoadFindMoves();
    return std::make_unique<BackgroundRun>(std::move(request));
}

} // namespace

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
        return RunReportCommand(line.paths[0], line.paths[1],
                                {line.jobs, line.exclusions, line.stripTrailingCr, line.format,
                                 line.nulEnds, line.brief, line.findMoves, line.moveSimilarity});
    case CommandLine::Mode::Diff:
        return RunDiffCommand(line.paths[0], line.paths[1],
                              {line.lineOptions, line.unified, line.context, line.colour,
                               line.brief, line.stripTrailingCr});
    case CommandLine::Mode::NewOnly:
        return RunListingCommand(true, line.paths[0]);
    case CommandLine::Mode::OldOnly:
        return RunListingCommand(false, line.paths[0]);
    case CommandLine::Mode::Viewer:
        return RunWindow(WindowStart{argc, argv, &line, nullptr});
    case CommandLine::Mode::Window:
        break;
    }
    return RunWindow(WindowStart{argc, argv, &line, StartEarlyRun(line)});
}

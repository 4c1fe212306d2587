#include "CCompareApp.h"
#include "CommandLine.h"
#include "DiffCommand.h"
#include "ProgramVersion.h"
#include "ReportCommand.h"

#include <cstdio>

int main(int argc, char** argv) {
    CommandLine line = ParseCommandLine(argc, argv);
    switch (line.mode) {
    case CommandLine::Mode::Help:
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    case CommandLine::Mode::Version:
        std::printf("%s %s\n", res::kProgramName, res::kVersionLabel);
        return 0;
    case CommandLine::Mode::Invalid:
        std::fprintf(stderr, "dirsift: %s\n%s", line.error.c_str(), UsageText().c_str());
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
        return RunViewerApp(argc, argv, line.paths[0], line.paths[1], line.quitWhenDone);
    case CommandLine::Mode::Window:
        break;
    }
    return RunCompareApp(argc, argv, line.paths, line.quitWhenDone, line.jobs);
}

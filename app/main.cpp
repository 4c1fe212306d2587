/*
 * Entry point of the program: it installs the quit signals, parses the command line and hands it
 * to the command or window that its mode names, whose result becomes the exit status. The parsed
 * CommandLine lives in RunCommandLine while the command or window runs, as WindowStart only points
 * to it. For the main window a comparison may be started before the window module is loaded, and
 * its ownership travails through WindowStart to the window. Memory that runs out on this path is
 * caught in main and ends with 2.
 */
#include "app/WindowModule.h"
#include "cli/CommandLine.h"
#include "cli/DiffCommand.h"
#include "cli/GitExternalDiff.h"
#include "cli/Messages.h"
#include "cli/Merge3Command.h"
#include "cli/MergeTreeCommand.h"
#include "cli/ReportCommand.h"
#include "cli/RunWording.h"
#include "cli/StandardOutput.h"
#include "engine/BackgroundRun.h"
#include "engine/DirInput.h"
#include "linediff/KeptLineOptions.h"
#include "platform/CompareSettings.h"
#include "platform/PatternFile.h"
#include "platform/QuitSignal.h"
#include "platform/SettingsDir.h"
#include "platform/TimeZone.h"

#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

using namespace cli;
using namespace engine;

namespace {

// The comparison of the command line's directories, started before the window system and
// its module are loaded; the window's first Start follows it (with a third directory,
// the merge folder, as the window takes it). Roots the start checks refuse start nothing:
// that Start shows why.
std::unique_ptr<BackgroundRun> StartEarlyRun(const CommandLine& line) {
    // One path gives nothing to compare yet, and after a quit signal a new run would be pointless.
    if (line.paths.size() < 2 || platform::QuitSignalNumber() != 0) {
        return nullptr;
    }
    RunRequest request;
    request.jobs = line.jobs;
    // At most kThreeSides paths are taken; with only NEW and OLD given, std::min keeps the range
    // inside the vector.
    const std::vector<std::string> entries(
        line.paths.begin(), line.paths.begin() + std::min(line.paths.size(), kThreeSides));
    // A result that tests true is a refusal; the null pointer then leaves the window without an
    // early run.
    if (PrepareRoots(entries, request, MissingMerge::Empty)) {
        return nullptr;
    }
    // These choices come from the saved settings, not from line: the parser refuses --include, -w,
    // --find-renames and their like for the main window.
    request.patterns = platform::LoadPatterns(platform::PatternFilePaths().patternFile);
    request.ignoreLineEnds = platform::LoadIgnoreLineEnds();
    request.lineOptions = linediff::LoadKeptLineOptions(platform::kCompareSection);
    request.findMoves = platform::LoadFindMoves();
    request.compareInsideArchives = platform::LoadCompareArchives();
    return std::make_unique<BackgroundRun>(std::move(request));
}

// The parser has already checked the number of paths for each mode, so the fixed indexes into
// line.paths below hold.
int RunCommandLine(int argc, char** argv) {
    // The system's reasons (strerror) in Japanese beside the command line's Japanese.
    // The texts are UTF-8, whatever LC_CTYPE says.
    if (SpeaksJapanese()) {
        std::setlocale(LC_MESSAGES, "");
        ::bind_textdomain_codeset("libc", "UTF-8");
    }
    CommandLine line = ParseCommandLine(argc, argv);
    switch (line.mode) {
    case CommandLine::Mode::Help:
        return PrintText(UsageText(), kUsageText);
    case CommandLine::Mode::Version:
        return PrintText(VersionText(), kVersion);
    case CommandLine::Mode::Invalid:
        SayUsageError(line.error);
        return 2;
    case CommandLine::Mode::Report:
        return RunReportCommand(line.paths[0], line.paths[1],
                                {.jobs = line.jobs,
                                 .patterns = line.patterns,
                                 .ignoreLineEnds = line.stripTrailingCr,
                                 .lineOptions = line.lineOptions,
                                 .format = line.format,
                                 .nulEnds = line.nulEnds,
                                 .nameStatus = line.nameStatus,
                                 .brief = line.brief,
                                 .unified = line.unified,
                                 .patch = {line.context, line.absentAsEmpty, line.lineOptions,
                                           line.stripTrailingCr},
                                 .merge = line.merge,
                                 .findMoves = line.findMoves,
                                 .archives = line.archives,
                                 .moveSimilarity = line.moveSimilarity});
    case CommandLine::Mode::Diff:
        // A label that was not given is passed as an empty string: one -L names NEWFILE alone.
        return RunDiffCommand(line.paths[0], line.paths[1],
                              {line.lineOptions, line.unified, line.context, line.colour,
                               line.brief, line.stripTrailingCr,
                               line.labels.size() > 0 ? line.labels[0] : std::string(),
                               line.labels.size() > 1 ? line.labels[1] : std::string()});
    case CommandLine::Mode::NewOnly:
        return RunListingCommand(true, line.paths[0]);
    case CommandLine::Mode::OldOnly:
        return RunListingCommand(false, line.paths[0]);
    case CommandLine::Mode::GitExternalDiff:
        return RunGitExternalDiff(line.paths);
    case CommandLine::Mode::Merge3:
        return RunMerge3Command({line.paths[0], line.paths[1], line.paths[2]},
                                {line.output, line.labels});
    case CommandLine::Mode::MergeTree:
        return RunMergeTreeCommand(line.paths[0], line.paths[1], line.paths[2],
                                   {line.jobs, line.patterns, line.format, line.dryRun});
    case CommandLine::Mode::Viewer:
    case CommandLine::Mode::MergeView:
        // The last member stays null, as only the main window takes an early run.
        return RunWindow(WindowStart{argc, argv, &line, nullptr});
    case CommandLine::Mode::Window:
        break;
    }
    // StartEarlyRun is evaluated before RunWindow is entered, so the comparison is already going
    // while the module is loaded.
    return RunWindow(WindowStart{argc, argv, &line, StartEarlyRun(line)});
}

} // namespace

// Memory that runs short where no command expected it is said as a command says it, never
// an abort.
int main(int argc, char** argv) {
    platform::NameSystemTimeZone();
    // Has to come before the command line is run: StartEarlyRun asks whether a signal has already
    // arrived.
    platform::InstallQuitSignals();
    try {
        return RunCommandLine(argc, argv);
    } catch (const std::bad_alloc&) {
        SayLine(ReadFailureLine({platform::ReadFailure::Kind::TooLarge}));
        return 2;
    }
}

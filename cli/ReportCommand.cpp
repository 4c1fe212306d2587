#include "cli/ReportCommand.h"

#include "cli/Messages.h"
#include "cli/PatternChoice.h"
#include "cli/PieceOutput.h"
#include "cli/ReportHost.h"
#include "cli/ReportFormats.h"
#include "cli/RunWording.h"
#include "cli/StandardOutput.h"
#include "engine/DirInput.h"
#include "engine/Report.h"
#include "engine/RunHost.h"
#include "platform/PatternFile.h"
#include "platform/QuitSignal.h"
#include "platform/TerminalText.h"
#include "platform/TextEncoding.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

using namespace engine;

namespace cli {

namespace {

// A report on a terminal must not drive it: names show their control bytes escaped.
// Into a file or a pipe the names stay byte for byte.
void EscapeNamesForTerminal(RunResult& result, ReportRecords& records) {
    for (ReportedOddEntry& entry : records.odd) {
        entry.relPath = platform::EscapeControls(entry.relPath);
    }
    for (std::string& root : result.roots) {
        root = platform::EscapeControls(root);
    }
    for (ResultKind kind : kResultKinds) {
        for (std::string& path : result.Paths(kind)) {
            path = platform::EscapeControls(path);
        }
    }
    for (MovedFile& move : result.moved) {
        move.from = platform::EscapeControls(move.from);
        move.path = platform::EscapeControls(move.path);
    }
}

// The report as the command line asks for it. On a terminal names must not drive it: the
// text forms show their control bytes escaped (JSON escapes them itself). Into a file or
// a pipe the names stay byte for byte.
std::string FormatFor(const ReportChoices& choices, RunResult& result, ReportRecords& records) {
    using Format = CommandLine::ReportFormat;
    // JSON escapes every control itself, and so does git's quoting of --name-status.
    const bool quoted = choices.format == Format::Json || (choices.nameStatus && !choices.nulEnds);
    if (!quoted && ::isatty(STDOUT_FILENO) == 1) {
        EscapeNamesForTerminal(result, records);
    }
    switch (choices.format) {
    case Format::Json:
        return FormatJsonReport(result, records);
    case Format::Csv:
        return FormatCsvReport(result, records);
    case Format::Text:
        break;
    }
    if (choices.nulEnds || choices.nameStatus) {
        return FormatNameStatus(result, choices.nulEnds);
    }
    return FormatReport(result);
}

// The progress line belongs to a person reading the text report (or the tree patch) on a
// terminal.
bool ShowsProgress(const ReportChoices& choices) {
    return !choices.brief && !choices.nulEnds && !choices.nameStatus &&
           choices.format == CommandLine::ReportFormat::Text;
}

// The pattern list of the run; standard error says so when the saved one applies. False
// when a file named cannot be read.
bool ChooseRunPatterns(const ReportChoices& choices, ChosenPatterns& patterns) {
    if (!ChoosePatterns(choices.patterns, platform::PatternFilePaths().patternFile, patterns)) {
        return false;
    }
    if (!patterns.savedFile.empty()) {
        SayLine(Fill(Say(QT_TRANSLATE_NOOP("CommandLine", "パターンリスト %1 を使います (%2 行)")),
                     {platform::ForDescriptor(STDERR_FILENO, patterns.savedFile),
                      std::to_string(patterns.savedCount)}));
    }
    return true;
}

// The report, the tree patch or nothing, as asked; false when it could not be written
// (the tree patch said so itself). A file of the tree patch that could not be read makes
// troubled true.
bool WriteOutput(const ReportChoices& choices, RunResult& result, ReportRecords& records,
                 bool& troubled) {
    if (choices.unified) {
        PieceOutput out(::isatty(STDOUT_FILENO) == 1);
        troubled = !WriteTreePatch(result, choices.patch, out) || troubled;
        return out.Finish();
    }
    if (choices.brief) {
        return true;
    }
    PutOut(FormatFor(choices, result, records));
    return StandardOutputWritten();
}

} // namespace

int RunReportCommand(const std::string& newEntry, const std::string& oldEntry,
                     const ReportChoices& choices) {
    RunRequest request;
    request.jobs = choices.jobs;
    request.ignoreLineEnds = choices.ignoreLineEnds;
    request.lineOptions = choices.lineOptions;
    request.findMoves = choices.findMoves;
    request.compareInsideArchives = choices.archives;
    request.moveSimilarity = choices.moveSimilarity;
    std::vector<std::string> entries{newEntry, oldEntry};
    if (choices.merge) {
        entries.push_back(*choices.merge);
    }
    if (!PrepareRootsOrSay(entries, request)) {
        return 2;
    }
    ChosenPatterns patterns;
    if (!ChooseRunPatterns(choices, patterns)) {
        return 2;
    }
    request.patterns = patterns.lines;
    CReportHost host(ShowsProgress(choices));
    RunResult result = RunComparison(request, host);
    host.ClearStatus();
    if (platform::QuitSignalNumber() != 0) {
        return platform::QuitExitStatus();
    }
    host.WriteTrouble();
    bool troubled = host.HadTrouble();
    ReportRecords records{std::move(patterns.lines), {}, host.TakeReasons()};
    records.odd = ReportedOddEntries(host.TakeOddEntries(), result.Root(Side::New),
                                     result.Root(Side::Old));
    // The machine formats carry these entries; the text forms keep their groups.
    if (!choices.brief && choices.format == CommandLine::ReportFormat::Text) {
        SayOddEntries(records.odd, result.Root(Side::New), result.Root(Side::Old));
    }
    const bool same = result.NoEntries() && records.odd.empty();
    const bool written = WriteOutput(choices, result, records, troubled);
    // A quit request while the report is written (to a reader slow to take it) is still
    // the quit request, not a write failure.
    if (platform::QuitSignalNumber() != 0) {
        return platform::QuitExitStatus();
    }
    if (!written) {
        if (!choices.unified) {
            SayNotWritten(kReport);
        }
        return 2;
    }
    if (troubled) {
        return 2;
    }
    return same ? 0 : 1;
}

} // namespace cli

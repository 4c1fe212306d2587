/*
 * Brings the changes between two folders into a third and reports on the entries. RunComparison
 * builds a RunResult from the prepared roots and chosen patterns, MergeTree acts on it, and the
 * TreeMergeResult it returns feeds what follows: the listing on standard output, the reasons and
 * summary on standard error, and the exit status. The comparison has to end without a quit signal
 * before MergeTree starts. From then on a signal is seen through CMergeTreeHost, and the listing
 * of what was done still comes out.
 */
#include "cli/MergeTreeCommand.h"

#include "cli/Messages.h"
#include "cli/ReportFormats.h"
#include "cli/ReportHost.h"
#include "cli/RunWording.h"
#include "cli/StandardOutput.h"
#include "engine/DirInput.h"
#include "platform/PatternFile.h"
#include "platform/QuitSignal.h"
#include "platform/TerminalText.h"
#include "treemerge/TreeMergeWords.h"

#include <unistd.h>

#include <cstring>

using namespace engine;
using namespace treemerge;

namespace cli {

namespace {

// A stop between files at a quit signal: the file at hand is finished first.
class CMergeTreeHost : public TreeMergeHost {
public:
    bool KeepGoing() override { return platform::QuitSignalNumber() == 0; }
};

// The views borrow the strings in words, which outlives the call to Fill; the result is a string
// of its own.
std::string Worded(const Words& words) {
    const std::vector<std::string_view> arguments(words.arguments.begin(), words.arguments.end());
    return Fill(Translate(kWordsContext, words.source), arguments);
}

std::string TextListing(const TreeMergeResult& result) {
    const bool terminal = ::isatty(STDOUT_FILENO) == 1;
    std::string text;
    for (const EntryResult& entry : result.entries) {
        text += ActionWord(entry.action);
        text += '\t';
        text += terminal ? platform::EscapeControls(entry.relPath) : entry.relPath;
        text += '\n';
    }
    return text;
}

std::string JsonListing(const RunResult& run, const TreeMergeResult& result, bool dryRun) {
    std::string out = "{\"version\": 1, \"roots\": {";
    // The order must match that of run.roots, which the loop reads by the same index.
    const char* names[] = {"new", "old", "merge"};
    for (size_t i = 0; i < kThreeSides; ++i) {
        out += i == 0 ? "\"" : ", \"";
        out += names[i];
        out += "\": ";
        AppendJsonString(out, run.roots[i]);
    }
    out += "}, \"dry_run\": ";
    out += dryRun ? "true" : "false";
    out += ", \"stopped\": ";
    out += result.stopped ? "true" : "false";
    out += ", \"entries\": [";
    // The separator goes before each entry but the first, so no comma trails; without entries the
    // array holds just a line feed.
    for (size_t i = 0; i < result.entries.size(); ++i) {
        const EntryResult& entry = result.entries[i];
        out += i == 0 ? "\n{" : ",\n{";
        // AppendJsonName has to write at least one whole member, as the text after it begins with
        // a comma.
        AppendJsonName(out, entry.relPath);
        out += ", \"kind\": \"";
        out += KindWord(entry.kind);
        out += "\", \"merge\": ";
        out += entry.state == MergeState::None ? "null"
                                               : "\"" + std::string(MergeWord(entry.state)) + "\"";
        out += ", \"action\": \"";
        out += ActionWord(entry.action);
        out += '"';
        if (entry.action == EntryAction::Conflict) {
            out += ", \"conflicts\": " + std::to_string(entry.conflicts);
        }
        if (entry.action == EntryAction::Left) {
            out += ", \"left\": \"";
            out += LeftWord(entry.left);
            out += '"';
        }
        // A conflict carries its count instead. SayReasons makes no such exception and puts its
        // reason, if there is one, on standard error.
        if (const auto reason = EntryReason(entry); reason && entry.action != EntryAction::Conflict) {
            out += ", \"reason\": ";
            AppendJsonString(out, Worded(*reason));
        }
        out += '}';
    }
    const ActionCounts c = result.Counts();
    out += "\n], \"counts\": {\"copied\": " + std::to_string(c.copied) +
           ", \"merged\": " + std::to_string(c.merged) + ", \"trashed\": " +
           std::to_string(c.trashed) + ", \"taken\": " + std::to_string(c.alreadyNew) +
           ", \"conflict\": " + std::to_string(c.conflicts) + ", \"left\": " +
           std::to_string(c.left) + ", \"failed\": " + std::to_string(c.failed) + "}}\n";
    return out;
}

void SayReasons(const TreeMergeResult& result) {
    for (const EntryResult& entry : result.entries) {
        if (const auto reason = EntryReason(entry)) {
            SayAbout(entry.relPath, Worded(*reason));
        }
    }
}

} // namespace

int RunMergeTreeCommand(const std::string& newEntry, const std::string& oldEntry,
                        const std::string& mergeEntry, const MergeTreeChoices& choices) {
    RunRequest request;
    request.jobs = choices.jobs;
    if (!PrepareRootsOrSay({newEntry, oldEntry, mergeEntry}, request)) {
        return 2;
    }
    ChosenPatterns patterns;
    if (!ChoosePatterns(choices.patterns, platform::PatternFilePaths().patternFile, patterns)) {
        return 2;
    }
    request.patterns = patterns.lines;
    CReportHost runHost(choices.format == CommandLine::ReportFormat::Text);
    RunResult run = RunComparison(request, runHost);
    runHost.ClearStatus();
    // A signal during the comparison ends the command here, before MergeTree is called and without
    // a listing.
    if (platform::QuitSignalNumber() != 0) {
        return platform::QuitExitStatus();
    }
    runHost.WriteTrouble();
    CMergeTreeHost host;
    const TreeMergeResult result = MergeTree(run, choices.dryRun, host);
    PutOut(choices.format == CommandLine::ReportFormat::Json
               ? JsonListing(run, result, choices.dryRun)
               : TextListing(result));
    SayReasons(result);
    const ActionCounts counts = result.Counts();
    const std::string summary = Worded(CountsText(counts));
    // In a dry run the finished summary is itself the argument for %1.
    SayLine(choices.dryRun ? Fill(Say(QT_TRANSLATE_NOOP("CommandLine", "(試し) %1")), {summary})
                           : summary);
    // The order of these checks ranks the statuses: a flush error gives 2 even after a stop, and a
    // stop gives the signal's status even when files failed, for example 143 after signal 15.
    if (result.flushError != 0) {
        SayLine(Fill(Say(QT_TRANSLATE_NOOP("CommandLine", "書き込んだファイルをディスクに書き出せません: %1")),
                     {std::strerror(result.flushError)}));
        return 2;
    }
    if (result.stopped) {
        return platform::QuitExitStatus();
    }
    if (!StandardOutputWritten() || counts.failed > 0 || runHost.HadTrouble()) {
        // Only the lost listing still needs a message; SayReasons and WriteTrouble have had their
        // turn above.
        if (!StandardOutputWritten()) {
            SayNotWritten(kReport);
        }
        return 2;
    }
    return counts.AllMerged() ? 0 : 1;
}

} // namespace cli

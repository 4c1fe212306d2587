#include "cli/ReportCommand.h"

#include "cli/Messages.h"
#include "cli/PatternChoice.h"
#include "cli/PieceOutput.h"
#include "cli/ReportFormats.h"
#include "cli/RunWording.h"
#include "cli/StandardOutput.h"
#include "engine/DirInput.h"
#include "engine/Report.h"
#include "engine/RunHost.h"
#include "platform/DisplayWidth.h"
#include "platform/PatternFile.h"
#include "platform/QuitSignal.h"
#include "platform/TerminalText.h"
#include "platform/TextEncoding.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

using namespace engine;

namespace cli {

namespace {

// A progress line as one terminal line: controls shown as "?", cut to the width of the
// terminal at a character boundary.
std::string FitToLine(const std::string& text, size_t columns) {
    std::string line;
    size_t used = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t length = platform::Utf8CharacterLength(text, i);
        const size_t width = static_cast<size_t>(platform::Utf8CharacterColumns(text, i, length));
        if (used + width >= columns) {
            break;
        }
        used += width;
        std::string_view character = std::string_view(text).substr(i, length);
        line += platform::ControlLength(character, 0) != 0
                    ? std::string_view("?") // no controls of names
                    : character;
        i += length;
    }
    return line;
}

void WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        done += static_cast<size_t>(n);
    }
}

// The command line's run host: the progress shows as one line on a terminal, rewritten
// in place at most ten times a second, and nothing at all when standard error is not a
// terminal or is a dumb one.
class CReportHost : public RunHost {
public:
    explicit CReportHost(bool progress)
        : m_terminal(::isatty(STDERR_FILENO) == 1),
          m_progress(progress && m_terminal && !platform::IsDumbTerminal()) {
        struct winsize size {};
        if (m_terminal && ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
            m_columns = size.ws_col;
        }
    }

    bool ShowStatus(const Progress& progress) override {
        if (m_progress) {
            auto now = std::chrono::steady_clock::now();
            // The run's first report is its start; the first real one is shown at once.
            if (!m_shownText || now - m_lastShown >= kInterval) {
                std::string line = "\r";
                line += FitToLine(ProgressLine(progress), m_columns);
                line += "\033[K";
                WriteAll(STDERR_FILENO, line);
                m_shown = true;
                m_shownText = progress.pass != RunPass::Starting;
                m_lastShown = now;
            }
        }
        return platform::QuitSignalNumber() == 0;
    }

    // Between folders and between the reads of one long file, so that Ctrl-C need not
    // wait for the end of the file.
    bool ServeInput() override { return platform::QuitSignalNumber() == 0; }

    void ClearStatus() {
        if (m_shown) {
            WriteAll(STDERR_FILENO, "\r\033[K");
        }
    }

    // Kept for after the run, once per entry (a file matched by several patterns is met
    // again), so that they do not tear the status line.
    void NoteTrouble(const std::string& path, int error) override {
        if (m_troubled.emplace(path, error).second) {
            m_trouble += "dirsift: " + (m_terminal ? platform::EscapeControls(path) : path) + ": " +
                         std::strerror(error) + "\n";
        }
    }

    void NoteOddEntry(const OddEntry& entry) override { m_odd.push_back(entry); }

    bool HadTrouble() const { return !m_troubled.empty(); }
    void WriteTrouble() const { WriteAll(STDERR_FILENO, m_trouble); }
    // The errno of each full path that was trouble.
    std::unordered_map<std::string, int> TakeReasons() { return std::move(m_troubled); }
    std::vector<OddEntry> TakeOddEntries() { return std::move(m_odd); }

private:
    static constexpr std::chrono::milliseconds kInterval{100};
    bool m_terminal;
    bool m_progress; // the progress line is drawn
    size_t m_columns = 80;
    bool m_shown = false;
    bool m_shownText = false;
    std::chrono::steady_clock::time_point m_lastShown;
    std::unordered_map<std::string, int> m_troubled;
    std::string m_trouble;
    std::vector<OddEntry> m_odd;
};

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

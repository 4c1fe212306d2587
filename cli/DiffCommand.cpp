#include "cli/DiffCommand.h"

#include "cli/StandardOutput.h"
#include "linediff/CLineDiff.h"
#include "linediff/CLineList.h"
#include "linediff/DiffRender.h"
#include "linediff/DiffRuns.h"
#include "linediff/LineEndDifference.h"
#include "platform/QuitSignal.h"
#include "platform/ReadFailure.h"
#include "platform/TerminalText.h"
#include "platform/TextEncoding.h"
#include "platform/TextFile.h"

#include <sys/stat.h>

#include <cstdio>
#include <new>
#include <string_view>
#include <unistd.h>

namespace {

// The viewer's colours: added runs black on yellow, deleted runs black on light red.
constexpr std::string_view kAddedColour = "\x1b[30;103m";
constexpr std::string_view kDeletedColour = "\x1b[30;101m";
constexpr std::string_view kPlainColour = "\x1b[0m";

int CannotOpen(const std::string& path) {
    const std::string reason = platform::WhyNotRead(path);
    const std::string name = platform::ForDescriptor(STDERR_FILENO, path);
    std::fprintf(stderr, "dirsift: cannot read %s: %s\n", name.c_str(), reason.c_str());
    return 2;
}

// The files are read and compared without a look at the quit request: a quit signal ends
// the command at once with the status of an interrupted command, a terminal left in its
// plain colours.
void EndAtQuitSignal(bool coloured) {
    platform::ExitAtQuitSignal(coloured ? kPlainColour : "");
}

// Standard output in pieces of about kPieceBytes: few writes, and the text never whole.
// A long line goes out as it is, never copied.
class CStandardOutput : public CTextSink {
public:
    // On a terminal the file's lines cannot drive it: their control bytes are shown
    // escaped, tabs excepted. Into a file or a pipe every byte stays as it is.
    explicit CStandardOutput(bool terminal) : m_terminal(terminal) { m_piece.reserve(kPieceBytes); }

    void Line(char, std::string_view columns, std::string_view line) override {
        Put(columns);
        PutLine(line);
        Put("\n");
    }

    void Flush() {
        PutOut(m_piece);
        m_piece.clear();
    }

protected:
    void Put(std::string_view bytes) {
        if (m_piece.size() + bytes.size() > kPieceBytes) {
            Flush();
        }
        if (bytes.size() >= kPieceBytes) {
            PutOut(bytes);
        } else {
            m_piece += bytes;
        }
    }

    void PutLine(std::string_view line) {
        if (m_terminal) {
            Put(platform::EscapeControls(line, "\t"));
        } else {
            Put(line);
        }
    }

    bool OnTerminal() const { return m_terminal; }

private:
    static constexpr size_t kPieceBytes = 64 * 1024;
    bool m_terminal;
    std::string m_piece;
};

// The difference text as the viewer shows it: without the leading line feed and the
// markers, each line of an added or deleted run in the colour of its run on a terminal.
class CDiffOutput final : public CStandardOutput {
public:
    explicit CDiffOutput(bool terminal) : CStandardOutput(terminal) {}

    void WriteDiff(const CLineDiff& diff, const std::vector<DiffRun>& runs) {
        for (const DiffRun& run : runs) {
            m_colourOn = !OnTerminal() || run.ignored   ? ""
                         : run.kind == RunKind::Added   ? kAddedColour
                         : run.kind == RunKind::Deleted ? kDeletedColour
                                                        : "";
            RenderRun(run, 0, diff.NewLines(), diff.OldLines(), *this);
        }
    }

    void Line(char marker, std::string_view columns, std::string_view line) override {
        if (m_colourOn.empty()) {
            CStandardOutput::Line(marker, columns, line);
            return;
        }
        Put(m_colourOn);
        Put(columns);
        PutLine(line);
        Put(kPlainColour);
        Put("\n");
    }

private:
    std::string_view m_colourOn;
};

// A text that did not reach standard output (a full disk, a closed pipe) is trouble, not
// an answer: the status must not tell a script that the files are the same.
bool OutputWritten(CStandardOutput& output) {
    output.Flush();
    if (StandardOutputWritten()) {
        return true;
    }
    SayNotWritten("text");
    return false;
}

// diff and git compare an added or deleted file against the null device as an empty file.
bool IsNullDevice(const std::string& path) {
    struct stat named;
    struct stat null;
    return ::stat(path.c_str(), &named) == 0 && S_ISCHR(named.st_mode) &&
           ::stat("/dev/null", &null) == 0 && named.st_rdev == null.st_rdev;
}

bool Load(CLineDiff& diff, bool newSide, const std::string& path) {
    if (IsNullDevice(path)) {
        return true;
    }
    return newSide ? diff.LoadNewFile(path) : diff.LoadOldFile(path);
}

int CompareBinary(const CLineDiff& diff, const std::string& newFile, const std::string& oldFile) {
    if (diff.NewLines().Bytes() == diff.OldLines().Bytes()) {
        return 0;
    }
    PutOut("Binary files " + platform::ForDescriptor(STDOUT_FILENO, newFile) + " and " +
           platform::ForDescriptor(STDOUT_FILENO, oldFile) + " differ\n");
    if (!StandardOutputWritten()) {
        SayNotWritten("text");
        return 2;
    }
    return 1;
}

// Files whose lines are all the same still differ when their bytes do: the text shows
// no change, so the reason goes to standard error. 1 then, else 0.
int SayLineEndDifference(const CLineDiff& diff) {
    const char* what = nullptr;
    switch (ClassifyLineEnds(diff.NewLines().Bytes(), diff.OldLines().Bytes())) {
    case LineEndDifference::None:
    case LineEndDifference::Lines:
        return 0;
    case LineEndDifference::LineEnds:
        what = "their line ends (CR LF against LF)";
        break;
    case LineEndDifference::FinalLineFeed:
        what = "the final line feed";
        break;
    case LineEndDifference::LineEndsAndFinalLineFeed:
        what = "their line ends (CR LF against LF) and the final line feed";
        break;
    }
    std::fprintf(stderr, "dirsift: the files differ only in %s\n", what);
    return 1;
}

} // namespace

int RunDiffCommand(const std::string& newFile, const std::string& oldFile,
                   const LineOptions& options) {
    const bool terminal = ::isatty(STDOUT_FILENO) == 1;
    EndAtQuitSignal(terminal);
    CLineDiff diff;
    if (!Load(diff, true, newFile)) {
        return CannotOpen(newFile);
    }
    if (!Load(diff, false, oldFile)) {
        return CannotOpen(oldFile);
    }
    // A NUL byte within the first 8 KiB makes a file binary, as diff takes it.
    if (platform::HasNulInHead(diff.NewLines().Bytes()) ||
        platform::HasNulInHead(diff.OldLines().Bytes())) {
        return CompareBinary(diff, newFile, oldFile);
    }
    diff.SetOptions(options);
    diff.Compute();
    const std::vector<DiffRun> runs = diff.Runs();
    CDiffOutput output(terminal);
    output.WriteDiff(diff, runs);
    if (!OutputWritten(output)) {
        return 2;
    }
    return CountedChanges(runs) > 0 ? 1 : SayLineEndDifference(diff);
}

int RunListingCommand(bool newSide, const std::string& file) {
    EndAtQuitSignal(false);
    CLineList lines;
    // A file too large for memory counts as one that cannot be read, as in --diff.
    try {
        std::string bytes;
        if (!platform::ReadPresentFile(file, bytes)) {
            return CannotOpen(file);
        }
        lines.Load(std::move(bytes));
    } catch (const std::bad_alloc&) {
        lines.Clear();
        return CannotOpen(file);
    }
    CStandardOutput output(::isatty(STDOUT_FILENO) == 1);
    RenderListingText(lines, newSide, output);
    return OutputWritten(output) ? 0 : 2;
}

#include "cli/DiffCommand.h"

#include "cli/ChangedWords.h"
#include "cli/Messages.h"
#include "cli/PieceOutput.h"
#include "cli/RunWording.h"
#include "cli/StandardOutput.h"
#include "cli/UnifiedDiff.h"
#include "linediff/CLineDiff.h"
#include "linediff/DiffRender.h"
#include "linediff/DiffRuns.h"
#include "linediff/LineEndDifference.h"
#include "linediff/LineList.h"
#include "linediff/SameUnderOptions.h"
#include "platform/QuitSignal.h"
#include "platform/TerminalText.h"
#include "platform/TextEncoding.h"
#include "platform/TextFile.h"
#include "platform/WholeInput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <string_view>
#include <unistd.h>
#include <vector>

using namespace linediff;

namespace cli {

namespace {

// The viewer's colours: added runs black on yellow, deleted runs black on light red, the
// words that differ in a pair of changed lines black on orange and white on dark red.
constexpr std::string_view kAddedColour = "\x1b[30;103m";
constexpr std::string_view kDeletedColour = "\x1b[30;101m";
constexpr std::string_view kAddedWordColour = "\x1b[30;48;5;214m";
constexpr std::string_view kDeletedWordColour = "\x1b[97;48;5;160m";
constexpr std::string_view kPlainColour = "\x1b[0m";

// One side's lines: a stream read once in full, else the file. False, said on standard
// error, when it cannot be read.
bool LoadSide(CLineDiff& diff, bool newSide, const std::string& path) {
    if (!platform::IsStreamInput(path)) {
        const bool loaded = newSide ? diff.LoadNewFile(path) : diff.LoadOldFile(path);
        if (!loaded) {
            diff.RanOutOfMemory() ? SayTooLarge(path) : SayCannotRead(path);
        }
        return loaded;
    }
    std::string bytes;
    const int error = platform::ReadWholeInput(path, bytes);
    const bool loaded = error == 0 && (newSide ? diff.LoadNewBytes(std::move(bytes))
                                               : diff.LoadOldBytes(std::move(bytes)));
    if (!loaded) {
        error != 0 ? SayAbout(path, std::strerror(error)) : void(SayTooLarge(path));
    }
    return loaded;
}

// What a header calls a file: its label when given, else its name.
std::string Shown(const std::string& label, const std::string& path) {
    return label.empty() ? platform::ForDescriptor(STDOUT_FILENO, path) : label;
}

// The files are read and compared without a look at the quit request: a quit signal ends
// the command at once with the status of an interrupted command, a terminal left in its
// plain colours.
void EndAtQuitSignal(bool coloured) {
    platform::ExitAtQuitSignal(coloured ? kPlainColour : "");
}

// The lines of a rendered text on standard output.
class CStandardOutput : public TextSink {
public:
    explicit CStandardOutput(PieceOutput& out) : m_out(out) {}

    void Line(char, std::string_view columns, std::string_view line) override {
        m_out.PutLine(columns, line);
    }

private:
    PieceOutput& m_out;
};

// The difference text as the viewer shows it: without the leading line feed and the
// markers, each line of an added or deleted run in the colour of its run when coloured,
// and the words that differ from its partner line marked.
class CDiffOutput final : public TextSink {
public:
    CDiffOutput(PieceOutput& out, bool coloured) : m_out(out), m_coloured(coloured) {}

    void WriteDiff(const CLineDiff& diff, const std::vector<DiffRun>& runs) {
        const std::vector<ChangeBlock> blocks =
            m_coloured ? ChangeBlocks(runs) : std::vector<ChangeBlock>();
        size_t block = 0;
        for (uint32_t r = 0; r < runs.size(); ++r) {
            const DiffRun& run = runs[r];
            m_run = &run;
            m_line = 0;
            if (block < blocks.size() && blocks[block].firstRun == r) {
                MarkBlock(diff, blocks[block]);
            }
            if (block < blocks.size() && r + 1 == blocks[block].firstRun + blocks[block].runCount) {
                ++block;
            }
            if (InColour(run)) {
                RenderRun(run, 0, diff.NewLines(), diff.OldLines(), *this);
            } else {
                ForEachRunLine(run, diff.NewLines(), diff.OldLines(),
                               [&](std::string_view columns, std::string_view line) {
                                   m_out.PutLine(columns, line);
                               });
            }
        }
    }

    // A line of a coloured run.
    void Line(char, std::string_view columns, std::string_view line) override {
        const bool added = m_run->kind == RunKind::Added;
        m_out.Put(added ? kAddedColour : kDeletedColour);
        m_out.Put(columns);
        m_out.PutMarked(line, Spans(), added ? kAddedWordColour : kDeletedWordColour,
                        added ? kAddedColour : kDeletedColour);
        m_out.Put(kPlainColour);
        m_out.Put("\n");
        ++m_line;
    }

private:
    bool InColour(const DiffRun& run) const {
        return m_coloured && run.kind != RunKind::Common && !run.ignored;
    }

    void MarkBlock(const CLineDiff& diff, const ChangeBlock& block) {
        m_marks = MarkChangedWords(diff, block);
        m_block = block;
    }

    // The marks of the line being written: by its place in the block of its run.
    std::span<const ByteSpan> Spans() const {
        if (m_block.runCount == 0) {
            return {};
        }
        const bool added = m_run->kind == RunKind::Added;
        const LineSide side = SideOf(m_run->kind);
        const uint32_t index = m_run->First(side) + m_line - m_block.First(side);
        const auto& marks = added ? m_marks.newMarks : m_marks.oldMarks;
        return index < marks.size() ? std::span<const ByteSpan>(marks[index])
                                    : std::span<const ByteSpan>();
    }

    PieceOutput& m_out;
    bool m_coloured;
    const DiffRun* m_run = nullptr;
    uint32_t m_line = 0;
    ChangeBlock m_block{};
    BlockMarks m_marks;
};

// Colour as asked: auto colours a terminal, unless NO_COLOR names a wish for none or the
// terminal is a dumb one.
bool Coloured(CommandLine::Colour colour, bool terminal) {
    if (colour != CommandLine::Colour::Auto) {
        return colour == CommandLine::Colour::Always;
    }
    const char* noColour = std::getenv("NO_COLOR");
    return terminal && (noColour == nullptr || *noColour == '\0') && !platform::IsDumbTerminal();
}

// Writes a text of its own; false, said on standard error, when it could not be written.
bool WriteText(const std::string& text) {
    PutOut(text);
    if (!StandardOutputWritten()) {
        SayNotWritten(kText);
        return false;
    }
    return true;
}

int CompareBinary(const CLineDiff& diff, const std::string& newName, const std::string& oldName) {
    if (diff.NewLines().Bytes() == diff.OldLines().Bytes()) {
        return 0;
    }
    return WriteText("Binary files " + newName + " and " + oldName + " differ\n") ? 1 : 2;
}

LineEndsCount CountedLineEnds(const DiffChoices& choices) {
    return linediff::CountedLineEnds(choices.lineOptions, choices.stripTrailingCr);
}

constexpr const char* kOnlyLineEnds =
    QT_TRANSLATE_NOOP("CommandLine", "ファイルの違いは行末 (CR LF と LF) だけです");
constexpr const char* kOnlyFinalLineFeed =
    QT_TRANSLATE_NOOP("CommandLine", "ファイルの違いは最後の改行だけです");
constexpr const char* kOnlyBoth =
    QT_TRANSLATE_NOOP("CommandLine", "ファイルの違いは行末 (CR LF と LF) と最後の改行だけです");

// Files whose lines are all the same still differ when their bytes do: the text shows
// no change, so the reason goes to standard error. What differs then, else nothing.
const char* LineEndNote(const CLineDiff& diff, LineEndsCount counted) {
    if (counted == LineEndsCount::None) {
        return nullptr;
    }
    const bool crCounts = counted == LineEndsCount::All;
    if (diff.SameBytes()) {
        return nullptr;
    }
    switch (ClassifyLineEnds(diff.NewLines().Bytes(), diff.OldLines().Bytes())) {
    case LineEndDifference::None:
    case LineEndDifference::Lines:
        break;
    case LineEndDifference::LineEnds:
        return crCounts ? kOnlyLineEnds : nullptr;
    case LineEndDifference::FinalLineFeed:
        return kOnlyFinalLineFeed;
    case LineEndDifference::LineEndsAndFinalLineFeed:
        return crCounts ? kOnlyBoth : kOnlyFinalLineFeed;
    }
    return nullptr;
}

} // namespace

int RunDiffCommand(const std::string& newFile, const std::string& oldFile,
                   const DiffChoices& choices) {
    const bool terminal = ::isatty(STDOUT_FILENO) == 1;
    const bool coloured = !choices.brief && Coloured(choices.colour, terminal);
    EndAtQuitSignal(coloured);
    CLineDiff diff;
    if (!LoadSide(diff, true, newFile) || !LoadSide(diff, false, oldFile)) {
        return 2;
    }
    // A NUL byte within the first 8 KiB makes a file binary, as diff takes it.
    if (platform::HasNulInHead(diff.NewLines().Bytes()) ||
        platform::HasNulInHead(diff.OldLines().Bytes())) {
        return choices.brief ? int(diff.NewLines().Bytes() != diff.OldLines().Bytes())
                             : CompareBinary(diff, Shown(choices.newLabel, newFile),
                                             Shown(choices.oldLabel, oldFile));
    }
    // A patch must change every line end that counts, so the unified form compares them.
    LineOptions lineOptions = choices.lineOptions;
    lineOptions.lineEnds = choices.unified ? CountedLineEnds(choices) : LineEndsCount::None;
    diff.SetOptions(lineOptions);
    diff.Compute();
    const std::vector<DiffRun> runs = diff.Runs();
    if (choices.unified) {
        if (choices.brief) {
            return CountedChanges(runs) > 0 ? 1 : 0;
        }
        const UnifiedOptions options{
            choices.oldLabel.empty() ? UnifiedLabel(oldFile) : choices.oldLabel,
            choices.newLabel.empty() ? UnifiedLabel(newFile) : choices.newLabel, choices.context,
            coloured, !choices.stripTrailingCr};
        PieceOutput out(terminal);
        const bool changed = WriteUnifiedDiff(diff, runs, options, out);
        return !out.Finish() ? 2 : changed ? 1 : 0;
    }
    const char* lineEnds =
        CountedChanges(runs) > 0 ? nullptr : LineEndNote(diff, CountedLineEnds(choices));
    if (choices.brief) {
        return CountedChanges(runs) > 0 || lineEnds != nullptr ? 1 : 0;
    }
    PieceOutput out(terminal);
    CDiffOutput(out, coloured).WriteDiff(diff, runs);
    if (!out.Finish()) {
        return 2;
    }
    if (lineEnds != nullptr) {
        SayLine(Say(lineEnds));
    }
    return CountedChanges(runs) > 0 || lineEnds != nullptr ? 1 : 0;
}

int RunListingCommand(bool newSide, const std::string& file) {
    EndAtQuitSignal(false);
    LineList lines;
    // A file too large for memory counts as one that cannot be read, as in --diff.
    try {
        std::string bytes;
        if (!platform::ReadPresentFile(file, bytes)) {
            return SayCannotRead(file);
        }
        // Binary by the rule of --diff: no lines to number.
        if (platform::HasNulInHead(bytes)) {
            return WriteText("Binary file " + platform::ForDescriptor(STDOUT_FILENO, file) + " (" +
                             std::to_string(bytes.size()) + " bytes)\n")
                       ? 0
                       : 2;
        }
        lines.Load(std::move(bytes));
    } catch (const std::bad_alloc&) {
        lines.Clear();
        return SayTooLarge(file);
    }
    PieceOutput out(::isatty(STDOUT_FILENO) == 1);
    CStandardOutput output(out);
    RenderListingText(lines, newSide, output);
    return out.Finish() ? 0 : 2;
}

} // namespace cli

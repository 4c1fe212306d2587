#include "DiffCommand.h"

#include "CLineDiff.h"
#include "CLineList.h"
#include "DiffRender.h"
#include "DiffRuns.h"
#include "TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unistd.h>

namespace {

// The viewer's colours: added runs black on yellow, deleted runs black on light red.
constexpr std::string_view kAddedColour = "\x1b[30;103m";
constexpr std::string_view kDeletedColour = "\x1b[30;101m";
constexpr std::string_view kPlainColour = "\x1b[0m";

int CannotOpen(const std::string& path) {
    std::fprintf(stderr, "dirsift: cannot read %s\n", path.c_str());
    return 2;
}

void Write(std::string_view bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

// Standard output in pieces of about kPieceBytes: few writes, and the text never whole.
// A long line goes out as it is, never copied.
class CStandardOutput : public CTextSink {
public:
    CStandardOutput() { m_piece.reserve(kPieceBytes); }

    void Line(char, std::string_view columns, std::string_view line) override {
        Put(columns);
        Put(line);
        Put("\n");
    }

    void Flush() {
        Write(m_piece);
        m_piece.clear();
    }

protected:
    void Put(std::string_view bytes) {
        if (m_piece.size() + bytes.size() > kPieceBytes) {
            Flush();
        }
        if (bytes.size() >= kPieceBytes) {
            Write(bytes);
        } else {
            m_piece += bytes;
        }
    }

private:
    static constexpr size_t kPieceBytes = 64 * 1024;
    std::string m_piece;
};

// The difference text as the viewer shows it: without the leading line feed and the
// markers, each line of an added or deleted run in the colour of its run when colour is
// on.
class CDiffOutput final : public CStandardOutput {
public:
    explicit CDiffOutput(bool colour) : m_colour(colour) {}

    void WriteDiff(const CLineDiff& diff) {
        for (const DiffRun& run : DiffRuns(diff.Path())) {
            m_colourOn = !m_colour                      ? ""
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
        Put(line);
        Put(kPlainColour);
        Put("\n");
    }

private:
    bool m_colour;
    std::string_view m_colourOn;
};

// A text that did not reach standard output (a full disk, a closed pipe) is trouble, not
// an answer: the status must not tell a script that the files are the same.
bool OutputWritten(CStandardOutput& output) {
    output.Flush();
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) {
        return true;
    }
    std::fprintf(stderr, "dirsift: cannot write the text: %s\n", std::strerror(errno));
    return false;
}

bool HasChanges(const CLineDiff& diff) {
    return diff.NewCount() != diff.OldCount() || diff.Path().size() != size_t(diff.NewCount()) + 1;
}

} // namespace

int RunDiffCommand(const std::string& newFile, const std::string& oldFile) {
    CLineDiff diff;
    if (!diff.LoadNewFile(newFile)) {
        return CannotOpen(newFile);
    }
    if (!diff.LoadOldFile(oldFile)) {
        return CannotOpen(oldFile);
    }
    diff.Compute();
    CDiffOutput output(isatty(STDOUT_FILENO) == 1);
    output.WriteDiff(diff);
    if (!OutputWritten(output)) {
        return 2;
    }
    return HasChanges(diff) ? 1 : 0;
}

int RunListingCommand(bool newSide, const std::string& file) {
    std::string bytes;
    if (!platform::ReadPresentFile(file, bytes)) {
        return CannotOpen(file);
    }
    CLineList lines;
    lines.Load(std::move(bytes));
    CStandardOutput output;
    RenderListingText(lines, newSide, output);
    return OutputWritten(output) ? 0 : 2;
}

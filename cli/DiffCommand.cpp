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

// A text that did not reach standard output (a full disk, a closed pipe) is trouble, not
// an answer: the status must not tell a script that the files are the same.
bool OutputWritten() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) {
        return true;
    }
    std::fprintf(stderr, "dirsift: cannot write the text: %s\n", std::strerror(errno));
    return false;
}

std::string_view RunColour(RunKind kind) {
    return kind == RunKind::Added ? kAddedColour : kind == RunKind::Deleted ? kDeletedColour : "";
}

// The difference text as the viewer shows it: without the leading line feed and the
// markers, each line of an added or deleted run in the colour of its run when colour is
// on. Written in pieces, so the whole text is never held.
void WriteDiffText(const CLineDiff& diff, bool colour) {
    constexpr size_t kPieceBytes = size_t(1) << 16;
    std::string piece;
    for (const DiffRun& run : DiffRuns(diff.Path())) {
        const std::string_view colourOn = colour ? RunColour(run.kind) : "";
        for (uint32_t offset = 0; offset < run.count; ++offset) {
            piece += colourOn;
            AppendRunLine(piece, run, offset, diff.NewLines(), diff.OldLines());
            if (!colourOn.empty()) {
                piece += kPlainColour;
            }
            piece += '\n';
            if (piece.size() >= kPieceBytes) {
                Write(piece);
                piece.clear();
            }
        }
    }
    Write(piece);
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
    WriteDiffText(diff, isatty(STDOUT_FILENO) == 1);
    if (!OutputWritten()) {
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
    Write(RenderListingText(lines, newSide));
    return OutputWritten() ? 0 : 2;
}

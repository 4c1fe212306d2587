#include "DiffCommand.h"

#include "CLineDiff.h"
#include "CLineList.h"
#include "DiffRender.h"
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

class CStandardOutput final : public CTextSink {
public:
    void Append(std::string_view bytes) override { Write(bytes); }
};

// A text that did not reach standard output (a full disk, a closed pipe) is trouble, not
// an answer: the status must not tell a script that the files are the same.
bool OutputWritten() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) {
        return true;
    }
    std::fprintf(stderr, "dirsift: cannot write the text: %s\n", std::strerror(errno));
    return false;
}

// The difference text as the viewer shows it, written as it is rendered: without the
// leading line feed and with each marker turned into the colour of its run (or dropped
// when colour is off). A marker is the first byte of a line, whichever piece it is in.
class CDiffOutput final : public CTextSink {
public:
    explicit CDiffOutput(bool colour) : m_colour(colour) {}

    void Append(std::string_view bytes) override {
        if (m_leadingFeed && !bytes.empty()) {
            m_leadingFeed = false;
            bytes.remove_prefix(1);
        }
        while (!bytes.empty()) {
            if (m_lineStart && StartLine(bytes)) {
                continue;
            }
            size_t end = bytes.find('\n');
            if (end == std::string_view::npos) {
                Write(bytes);
                return;
            }
            Write(bytes.substr(0, end));
            if (Coloured()) {
                Write(kPlainColour);
            }
            Write("\n");
            m_lineStart = true;
            bytes.remove_prefix(end + 1);
        }
    }

private:
    bool Coloured() const { return m_colour && !m_colourOn.empty(); }

    // True when the line's first byte was a marker, which it takes away.
    bool StartLine(std::string_view& bytes) {
        char first = bytes.front();
        if (first == 'a' || first == 'b' || first == 'c') {
            m_colourOn = first == 'b' ? kAddedColour : first == 'c' ? kDeletedColour : "";
            bytes.remove_prefix(1);
            return true;
        }
        if (Coloured()) {
            Write(m_colourOn);
        }
        m_lineStart = false;
        return false;
    }

    bool m_colour;
    bool m_leadingFeed = true;
    bool m_lineStart = true;
    std::string_view m_colourOn;
};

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
    CDiffOutput output(isatty(STDOUT_FILENO) == 1);
    diff.BuildText(output);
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
    CStandardOutput output;
    RenderListingText(lines, newSide, output);
    return OutputWritten() ? 0 : 2;
}

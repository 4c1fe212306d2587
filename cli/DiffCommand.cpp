#include "DiffCommand.h"

#include "CLineDiff.h"
#include "CLineList.h"
#include "DiffRender.h"
#include "QuitSignal.h"
#include "TerminalText.h"
#include "TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The viewer's colours: added runs black on yellow, deleted runs black on light red.
constexpr std::string_view kAddedColour = "\x1b[30;103m";
constexpr std::string_view kDeletedColour = "\x1b[30;101m";
constexpr std::string_view kPlainColour = "\x1b[0m";

// Only regular files are read: what else a path names is the reason.
std::string WhyNotRead(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        return std::strerror(errno);
    }
    if (S_ISDIR(st.st_mode)) {
        return std::strerror(EISDIR);
    }
    if (!S_ISREG(st.st_mode)) {
        return S_ISFIFO(st.st_mode)   ? "Is a FIFO"
               : S_ISSOCK(st.st_mode) ? "Is a socket"
                                      : "Is a device";
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return std::strerror(errno);
    }
    ::close(fd);
    return "A read error, or too large for memory";
}

// On a terminal the text cannot drive it: control bytes are shown escaped (the tabs and
// line ends of the text excepted). Into a file or a pipe every byte stays as it is.
bool s_onTerminal = false;

std::string_view Shown(std::string_view bytes, std::string& escaped) {
    if (!s_onTerminal) {
        return bytes;
    }
    escaped = platform::EscapeControls(bytes, "\t\n");
    return escaped;
}

int CannotOpen(const std::string& path) {
    std::string reason = WhyNotRead(path);
    std::string name = ::isatty(STDERR_FILENO) == 1 ? platform::EscapeControls(path) : path;
    std::fprintf(stderr, "dirsift: cannot read %s: %s\n", name.c_str(), reason.c_str());
    return 2;
}

void WriteRaw(std::string_view bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

void Write(std::string_view bytes) {
    std::string escaped;
    WriteRaw(Shown(bytes, escaped));
}

// Work on the files does not look at the quit request: a quit signal ends it at once,
// leaving a terminal in its plain colours, with the status of an interrupted command.
void EndAtQuitSignal() {
    s_onTerminal = ::isatty(STDOUT_FILENO) == 1;
    platform::ExitAtQuitSignal(s_onTerminal ? kPlainColour : "");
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

// The difference text as the viewer shows it: without the leading line feed and with
// each marker turned into the colour of its run (or dropped when colour is off).
void WriteDiffText(std::string_view text, bool colour) {
    std::string_view colourOn;
    size_t pos = text.empty() ? 0 : 1;
    while (pos < text.size()) {
        char first = text[pos];
        if (first == 'a' || first == 'b' || first == 'c') {
            colourOn = first == 'b' ? kAddedColour : first == 'c' ? kDeletedColour : "";
            ++pos;
        }
        size_t end = text.find('\n', pos);
        std::string_view line = text.substr(pos, end - pos);
        if (colour && !colourOn.empty()) {
            WriteRaw(colourOn);
            Write(line);
            WriteRaw(kPlainColour);
        } else {
            Write(line);
        }
        WriteRaw("\n");
        pos = end + 1;
    }
}

bool HasChanges(const CLineDiff& diff) {
    return diff.NewCount() != diff.OldCount() || diff.Path().size() != size_t(diff.NewCount()) + 1;
}

} // namespace

int RunDiffCommand(const std::string& newFile, const std::string& oldFile) {
    EndAtQuitSignal();
    CLineDiff diff;
    if (!diff.LoadNewFile(newFile)) {
        return CannotOpen(newFile);
    }
    if (!diff.LoadOldFile(oldFile)) {
        return CannotOpen(oldFile);
    }
    diff.BuildText();
    WriteDiffText(diff.Text(), s_onTerminal);
    if (!OutputWritten()) {
        return 2;
    }
    return HasChanges(diff) ? 1 : 0;
}

int RunListingCommand(bool newSide, const std::string& file) {
    EndAtQuitSignal();
    std::string bytes;
    if (!platform::ReadPresentFile(file, bytes)) {
        return CannotOpen(file);
    }
    CLineList lines;
    lines.Load(std::move(bytes));
    Write(RenderListingText(lines, newSide));
    return OutputWritten() ? 0 : 2;
}

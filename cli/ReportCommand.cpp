#include "cli/ReportCommand.h"

#include "cli/StandardOutput.h"
#include "engine/Report.h"
#include "engine/RunHost.h"
#include "platform/PatternFile.h"
#include "platform/QuitSignal.h"
#include "platform/TerminalText.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_set>

namespace {

// Terminal columns a code point takes, roughly: wide from the Hangul Jamo block on, which
// covers the Japanese scripts; may overestimate, so a cut line never wraps.
size_t ColumnsOf(unsigned char lead) {
    return lead >= 0xE1 ? 2 : 1;
}

// The status text as one terminal line: the "\r" between title and path shown as a
// space, other controls as "?", cut to the width of the terminal at a character
// boundary.
std::string FitToLine(const std::string& text, size_t columns) {
    std::string line;
    size_t used = 0;
    for (size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length = 1;
        while (lead >= 0xC0 && i + length < text.size() &&
               (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80 && length < 4) {
            ++length;
        }
        size_t width = lead >= 0x80 ? ColumnsOf(lead) : 1;
        if (used + width >= columns) {
            break;
        }
        used += width;
        std::string_view character = std::string_view(text).substr(i, length);
        line += text[i] == '\r' ? std::string_view(" ")
                : platform::ControlLength(character, 0) != 0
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
// terminal.
class CReportHost : public CRunHost {
public:
    CReportHost() : m_terminal(::isatty(STDERR_FILENO) == 1) {
        struct winsize size {};
        if (m_terminal && ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
            m_columns = size.ws_col;
        }
    }

    bool ShowStatus(const std::string& text) override {
        if (m_terminal) {
            auto now = std::chrono::steady_clock::now();
            // The run's first text is empty; the first real one is shown at once.
            if (!m_shownText || now - m_lastShown >= kInterval) {
                std::string line = "\r";
                line += FitToLine(text, m_columns);
                line += "\033[K";
                WriteAll(STDERR_FILENO, line);
                m_shown = true;
                m_shownText = !text.empty();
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
        if (m_troubled.insert(path).second) {
            m_trouble += "dirsift: " + (m_terminal ? platform::EscapeControls(path) : path) + ": " +
                         std::strerror(error) + "\n";
        }
    }

    bool HadTrouble() const { return !m_troubled.empty(); }
    void WriteTrouble() const { WriteAll(STDERR_FILENO, m_trouble); }

private:
    static constexpr std::chrono::milliseconds kInterval{100};
    bool m_terminal;
    size_t m_columns = 80;
    bool m_shown = false;
    bool m_shownText = false;
    std::chrono::steady_clock::time_point m_lastShown;
    std::unordered_set<std::string> m_troubled;
    std::string m_trouble;
};

// A report on a terminal must not drive it: names show their control bytes escaped.
// Into a file or a pipe the names stay byte for byte.
void EscapeNamesForTerminal(CRunHost& host) {
    for (std::string* root : {&host.m_resultNewRoot, &host.m_resultOldRoot}) {
        *root = platform::EscapeControls(*root);
    }
    for (std::vector<std::string>* set : {&host.m_changed, &host.m_added, &host.m_deleted}) {
        for (std::string& path : *set) {
            path = platform::EscapeControls(path);
        }
    }
}

// The refusals in the words of the main window's boxes.
const char* RefusalText(RootsCheck check) {
    return check == RootsCheck::Same ? "新旧ディレクトリが同じです"
                                     : "ディレクトリを指定してください";
}

} // namespace

int RunReportCommand(const std::string& newEntry, const std::string& oldEntry, unsigned jobs) {
    CReportHost host;
    host.m_jobs = jobs;
    host.m_newEntry = newEntry;
    host.m_oldEntry = oldEntry;
    if (RootsCheck check = host.PrepareRoots(); check != RootsCheck::Accepted) {
        std::fprintf(stderr, "%s\n", RefusalText(check));
        return 2;
    }
    host.m_patterns = platform::LoadPatterns(platform::PatternFilePaths().patternFile);
    host.RunComparison();
    host.ClearStatus();
    if (platform::QuitSignalNumber() != 0) {
        return platform::kQuitExitStatus;
    }
    host.WriteTrouble();
    const bool same = host.m_changed.empty() && host.m_added.empty() && host.m_deleted.empty();
    if (::isatty(STDOUT_FILENO) == 1) {
        EscapeNamesForTerminal(host);
    }
    PutOut(FormatReport(host));
    const bool written = StandardOutputWritten();
    // A quit request while the report is written (to a reader slow to take it) is still
    // the quit request, not a write failure.
    if (platform::QuitSignalNumber() != 0) {
        return platform::kQuitExitStatus;
    }
    if (!written) {
        SayNotWritten("report");
        return 2;
    }
    if (host.HadTrouble()) {
        return 2;
    }
    return same ? 0 : 1;
}

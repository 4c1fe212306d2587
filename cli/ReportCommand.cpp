#include "ReportCommand.h"

#include "PatternFile.h"
#include "Report.h"
#include "RunHost.h"
#include "TerminalText.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_set>

namespace {

volatile std::sig_atomic_t s_quitRequested = 0;

extern "C" void OnQuitSignal(int) {
    s_quitRequested = 1;
}

// SIGINT and SIGTERM become the quit request for the time of one command. A signal that
// was ignored when the program started (a background job) stays ignored.
class QuitSignals {
public:
    QuitSignals() {
        s_quitRequested = 0;
        struct sigaction action {};
        action.sa_handler = OnQuitSignal;
        sigemptyset(&action.sa_mask);
        sigset_t unblock;
        sigemptyset(&unblock);
        for (int i = 0; i < kCount; ++i) {
            sigaction(kSignals[i], nullptr, &m_previous[i]);
            if (m_previous[i].sa_handler != SIG_IGN) {
                sigaction(kSignals[i], &action, nullptr);
                sigaddset(&unblock, kSignals[i]);
            }
        }
        // A quit request that is pending (blocked when the program was started) counts.
        sigprocmask(SIG_UNBLOCK, &unblock, &m_previousMask);
    }
    ~QuitSignals() {
        for (int i = 0; i < kCount; ++i) {
            sigaction(kSignals[i], &m_previous[i], nullptr);
        }
        sigprocmask(SIG_SETMASK, &m_previousMask, nullptr);
    }
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    static constexpr int kCount = 2;
    static constexpr int kSignals[kCount] = {SIGINT, SIGTERM};
    struct sigaction m_previous[kCount];
    sigset_t m_previousMask;
};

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
        return s_quitRequested == 0;
    }

    // Between folders and between the reads of one long file, so that Ctrl-C need not
    // wait for the end of the file.
    bool ServeInput() override { return s_quitRequested == 0; }

    void ClearStatus() {
        if (m_shown) {
            WriteAll(STDERR_FILENO, "\r\033[K");
        }
    }

    // Kept for after the run, once per entry (a file matched by several patterns is met
    // again), so that they do not tear the status line.
    void NoteTrouble(const std::string& path, int error) override {
        if (m_troubled.insert(path).second) {
            m_trouble += "dirsift: " + path + ": " + std::strerror(error) + "\n";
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

bool WriteReport(const std::string& report) {
    return std::fwrite(report.data(), 1, report.size(), stdout) == report.size() &&
           std::fflush(stdout) == 0;
}

} // namespace

int RunReportCommand(const std::string& newEntry, const std::string& oldEntry, unsigned jobs) {
    QuitSignals quitSignals;
    CReportHost host;
    host.m_jobs = jobs;
    host.m_newEntry = newEntry;
    host.m_oldEntry = oldEntry;
    if (std::string refusal = host.PrepareRoots(); !refusal.empty()) {
        std::fprintf(stderr, "%s\n", refusal.c_str());
        return 2;
    }
    host.m_patterns = platform::LoadPatterns(platform::PatternFilePaths().patternFile);
    host.RunComparison();
    host.ClearStatus();
    if (s_quitRequested != 0) {
        return 130;
    }
    host.WriteTrouble();
    bool written = WriteReport(FormatReport(host));
    // A quit request while the report is written (to a reader slow to take it) is still
    // the quit request, not a write failure.
    if (s_quitRequested != 0) {
        return 130;
    }
    if (!written) {
        std::fprintf(stderr, "dirsift: cannot write the report: %s\n", std::strerror(errno));
        return 2;
    }
    if (host.HadTrouble()) {
        return 2;
    }
    bool same = host.m_changed.empty() && host.m_added.empty() && host.m_deleted.empty();
    return same ? 0 : 1;
}

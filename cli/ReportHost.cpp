/*
 * Draws a run's progress on standard error and gathers its failures for later. ShowStatus rewrites
 * one line that has no line end, while NoteTrouble adds to a text that WriteTrouble prints in one
 * go. ClearStatus has to come before that print, or the first message lands on the progress line.
 */
#include "cli/ReportHost.h"

#include "cli/RunWording.h"
#include "platform/DisplayWidth.h"
#include "platform/QuitSignal.h"
#include "platform/TerminalText.h"
#include "platform/TextEncoding.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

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
        // The last column stays free, so 80 columns take at most 79: a full line could wrap, and
        // the carriage return would then no longer reach its start.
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

// A write may take only part of the bytes, so the loop goes on from there; an error other than
// EINTR drops the rest unreported.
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

} // namespace

CReportHost::CReportHost(bool progress)
    : m_terminal(::isatty(STDERR_FILENO) == 1),
      m_progress(progress && m_terminal && !platform::IsDumbTerminal()) {
    struct winsize size {};
    if (m_terminal && ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        m_columns = size.ws_col;
    }
}

bool CReportHost::ShowStatus(const Progress& progress) {
    if (m_progress) {
        auto now = std::chrono::steady_clock::now();
        // The run's first report is its start; the first real one is shown at once.
        if (!m_shownText || now - m_lastShown >= kInterval) {
            std::string line = "\r";
            line += FitToLine(ProgressLine(progress), m_columns);
            // Wipes what a longer earlier line left to the right.
            line += "\033[K";
            WriteAll(STDERR_FILENO, line);
            m_shown = true;
            m_shownText = progress.pass != RunPass::Starting;
            m_lastShown = now;
        }
    }
    return platform::QuitSignalNumber() == 0;
}

void CReportHost::NoteTrouble(const std::string& path, int error) {
    // Only the first error of a path is kept. The text lives apart from the map, so WriteTrouble
    // still works after TakeReasons has moved the map out, but HadTrouble has to be asked before.
    if (m_troubled.emplace(path, error).second) {
        m_trouble += "dirsift: " + (m_terminal ? platform::EscapeControls(path) : path) + ": " +
                     std::strerror(error) + "\n";
    }
}

void CReportHost::ClearStatus() {
    if (m_shown) {
        WriteAll(STDERR_FILENO, "\r\033[K");
    }
}

void CReportHost::WriteTrouble() const {
    WriteAll(STDERR_FILENO, m_trouble);
}

} // namespace cli

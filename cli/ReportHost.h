#pragma once

#include "engine/OddEntry.h"
#include "engine/RunHost.h"
#include "platform/QuitSignal.h"

#include <chrono>
#include <string>
#include <unordered_map>
#include <vector>

namespace cli {

// The command line's run host: the progress shows as one line on a terminal, rewritten
// in place at most ten times a second, and nothing at all when standard error is not a
// terminal or is a dumb one.
class CReportHost : public engine::RunHost {
public:
    explicit CReportHost(bool progress);

    bool ShowStatus(const engine::Progress& progress) override;

    // Between folders and between the reads of one long file, so that Ctrl-C need not
    // wait for the end of the file.
    bool ServeInput() override { return platform::QuitSignalNumber() == 0; }

    void ClearStatus();

    // Kept for after the run, once per entry (a file matched by several patterns is met
    // again), so that they do not tear the status line.
    void NoteTrouble(const std::string& path, int error) override;
    void NoteOddEntry(const engine::OddEntry& entry) override { m_odd.push_back(entry); }

    bool HadTrouble() const { return !m_troubled.empty(); }
    void WriteTrouble() const;
    // The errno of each full path that was trouble.
    std::unordered_map<std::string, int> TakeReasons() { return std::move(m_troubled); }
    std::vector<engine::OddEntry> TakeOddEntries() { return std::move(m_odd); }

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
    std::vector<engine::OddEntry> m_odd;
};

} // namespace cli

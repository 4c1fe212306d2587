#pragma once

#include "engine/OddEntry.h"
#include "engine/RunHost.h"
#include "engine/RunResult.h"

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

// A run host that keeps every progress report and every trouble noted. onStatus, when
// set, runs for each report and gives ShowStatus's answer (so a test can press Stop or
// ask to quit at a chosen point); onServe likewise for each time input is served without
// a report.
class RecordingHost : public RunHost {
public:
    bool ShowStatus(const Progress& progress) override {
        m_statuses.push_back(progress);
        return m_onStatus ? m_onStatus(progress) : true;
    }
    bool ServeInput() override {
        ++m_served;
        return m_onServe ? m_onServe() : true;
    }
    void NoteTrouble(const std::string& path, int error) override {
        m_trouble.push_back(path + ": " + std::strerror(error));
    }
    void NoteOddEntry(const OddEntry& entry) override { m_odd.push_back(entry); }

    std::vector<Progress> m_statuses;
    std::vector<std::string> m_trouble;
    std::vector<OddEntry> m_odd;
    size_t m_served = 0;
    std::function<bool(const Progress&)> m_onStatus;
    std::function<bool()> m_onServe;
};

// A report as a failing test prints it: "pass 2 /sub/a.c".
inline void PrintTo(const Progress& progress, std::ostream* os) {
    *os << "pass " << static_cast<int>(progress.pass) << " " << progress.path;
}

// A moved file as a failing test prints it: "/old -> /new 90".
inline void PrintTo(const MovedFile& move, std::ostream* os) {
    *os << move.from << " -> " << move.path << " " << move.similarity;
}

} // namespace engine

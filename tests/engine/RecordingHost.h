#pragma once

#include "RunHost.h"

#include <functional>
#include <string>
#include <vector>

// A run host that keeps every status text. onStatus, when set, runs for each text and
// gives ShowStatus's answer (so a test can press Stop or ask to quit at a chosen text).
class RecordingHost : public CRunHost {
public:
    bool ShowStatus(const std::string& text) override {
        m_statuses.push_back(text);
        return m_onStatus ? m_onStatus(text) : true;
    }

    std::vector<std::string> m_statuses;
    std::function<bool(const std::string&)> m_onStatus;
};

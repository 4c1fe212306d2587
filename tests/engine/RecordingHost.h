#pragma once

#include "engine/RunHost.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// A run host that keeps every status text and every trouble noted. onStatus, when set,
// runs for each text and gives ShowStatus's answer (so a test can press Stop or ask to
// quit at a chosen text); onServe likewise for each time input is served without a text.
class RecordingHost : public CRunHost {
public:
    bool ShowStatus(const std::string& text) override {
        m_statuses.push_back(text);
        return m_onStatus ? m_onStatus(text) : true;
    }
    bool ServeInput() override {
        ++m_served;
        return m_onServe ? m_onServe() : true;
    }
    void NoteTrouble(const std::string& path, int error) override {
        m_trouble.push_back(path + ": " + std::strerror(error));
    }

    std::vector<std::string> m_statuses;
    std::vector<std::string> m_trouble;
    size_t m_served = 0;
    std::function<bool(const std::string&)> m_onStatus;
    std::function<bool()> m_onServe;
};

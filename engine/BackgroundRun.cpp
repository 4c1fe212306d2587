#include "engine/BackgroundRun.h"

#include "engine/RunHost.h"

namespace engine {

// The run's host: progress goes to the run for whoever follows it, and the requests made
// on other threads become the run's own Stop and quit at its next check. A run reports
// every file, far more often than anyone can read it, so the latest report is kept on the
// run's thread and handed over only once the follower has taken the one before; one held
// back goes at the next check (between reads of a long file, at each folder).
class BackgroundRun::Host : public RunHost {
public:
    Host(BackgroundRun& run, Observer observe) : m_run(run), m_observe(std::move(observe)) {}

    bool ShowStatus(const Progress& progress) override {
        if (m_observe) {
            m_observe(progress);
        }
        m_latest = progress;
        m_handedOver = false;
        return ServeInput();
    }

    bool ServeInput() override {
        if (m_run.m_progressWanted.load(std::memory_order_relaxed)) {
            HandOverLatest();
        }
        if (m_stop.load(std::memory_order_relaxed)) {
            m_abort = true;
        }
        return !m_quit.load(std::memory_order_relaxed);
    }

    void HandOverLatest() {
        if (!m_handedOver) {
            m_run.HandOver(m_latest);
            m_handedOver = true;
        }
    }

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_quit{false};

private:
    BackgroundRun& m_run;
    Observer m_observe;
    Progress m_latest;
    bool m_handedOver = true;
};

BackgroundRun::BackgroundRun(RunRequest request, Observer observe)
    : m_request(std::move(request)), m_host(std::make_unique<Host>(*this, std::move(observe))) {
    m_thread = std::thread([this] { Run(); });
}

BackgroundRun::~BackgroundRun() {
    if (m_thread.joinable()) {
        RequestQuit();
        m_thread.join();
    }
}

void BackgroundRun::RequestStop() {
    m_host->m_stop = true;
}

void BackgroundRun::RequestQuit() {
    m_host->m_quit = true;
}

std::optional<Progress> BackgroundRun::TakeProgress() {
    std::lock_guard lock(m_mutex);
    m_progressWanted.store(true, std::memory_order_relaxed);
    if (!m_progressFresh) {
        return std::nullopt;
    }
    m_progressFresh = false;
    return m_progress;
}

void BackgroundRun::OnFinished(std::function<void()> callback) {
    m_end.Set(std::move(callback));
}

RunResult BackgroundRun::Finish() {
    m_thread.join();
    return std::move(m_result);
}

void BackgroundRun::Run() {
    m_result = RunComparison(m_request, *m_host);
    m_host->HandOverLatest(); // the run's last report is there for whoever follows it
    // Finish() joins the thread before it reads the result.
    m_end.Ended();
}

void BackgroundRun::HandOver(const Progress& progress) {
    std::lock_guard lock(m_mutex);
    m_progress = progress;
    m_progressFresh = true;
    m_progressWanted.store(false, std::memory_order_relaxed);
}

} // namespace engine

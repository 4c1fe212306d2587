#include "engine/BackgroundRun.h"

#include "platform/CpuPlacement.h"
#include "platform/PatternFile.h"

// The run's host: status texts go to the run for whoever follows it, and the requests
// made on other threads become the run's own Stop and quit at its next check. A run gives
// a text for every file, far more often than anyone can read them, so the latest is kept
// on the run's thread and handed over only once the follower has taken the one before;
// one held back goes at the next check (between reads of a long file, at each folder).
class CBackgroundRun::Host : public CRunHost {
public:
    explicit Host(CBackgroundRun& run) : m_run(run) {}

    bool ShowStatus(const std::string& text) override {
        m_latest.assign(text);
        m_handedOver = false;
        return ServeInput();
    }

    bool ServeInput() override {
        if (m_run.m_statusWanted.load(std::memory_order_relaxed)) {
            HandOverLatest();
        }
        if (m_stop.load(std::memory_order_relaxed)) {
            m_abort = true;
        }
        return !m_quit.load(std::memory_order_relaxed);
    }

    void HandOverLatest() {
        if (!m_handedOver) {
            m_run.HandOverStatus(m_latest);
            m_handedOver = true;
        }
    }

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_quit{false};

private:
    CBackgroundRun& m_run;
    std::string m_latest;
    bool m_handedOver = true;
};

std::unique_ptr<CBackgroundRun> CBackgroundRun::Start(const std::string& newEntry,
                                                      const std::string& oldEntry,
                                                      std::vector<std::string> patterns,
                                                      unsigned jobs) {
    std::unique_ptr<CBackgroundRun> run(new CBackgroundRun);
    run->m_host = std::make_unique<Host>(*run);
    Host& host = *run->m_host;
    host.m_newEntry = newEntry;
    host.m_oldEntry = oldEntry;
    if (host.PrepareRoots() != RootsCheck::Accepted) {
        return nullptr;
    }
    host.m_patterns = std::move(patterns);
    host.m_jobs = jobs;
    // The window is built on the caller's thread meanwhile.
    run->m_thread = platform::StartThreadApart([target = run.get()] { target->Run(); });
    return run;
}

std::unique_ptr<CBackgroundRun> CBackgroundRun::ForCommandLine(const std::string& newEntry,
                                                               const std::string& oldEntry,
                                                               unsigned jobs) {
    return Start(newEntry, oldEntry,
                 platform::LoadPatterns(platform::PatternFilePaths().patternFile), jobs);
}

CBackgroundRun::CBackgroundRun() = default;

CBackgroundRun::~CBackgroundRun() {
    if (m_thread.joinable()) {
        RequestQuit();
        m_thread.join();
    }
}

bool CBackgroundRun::Matches(const CRunHost& host) const {
    return m_host->m_newRoot == host.m_newRoot && m_host->m_oldRoot == host.m_oldRoot &&
           m_host->m_patterns == host.m_patterns && m_host->m_jobs == host.m_jobs;
}

void CBackgroundRun::RequestStop() {
    m_host->m_stop = true;
}

void CBackgroundRun::RequestQuit() {
    m_host->m_quit = true;
}

std::optional<std::string> CBackgroundRun::TakeStatus() {
    std::lock_guard lock(m_mutex);
    m_statusWanted.store(true, std::memory_order_relaxed);
    if (!m_statusFresh) {
        return std::nullopt;
    }
    m_statusFresh = false;
    return m_status;
}

void CBackgroundRun::OnFinished(std::function<void()> callback) {
    {
        std::lock_guard lock(m_mutex);
        if (!m_finished) {
            m_onFinished = std::move(callback);
            return;
        }
    }
    callback();
}

RunOutcome CBackgroundRun::Finish(CRunHost& host) {
    m_thread.join();
    host.m_added = std::move(m_host->m_added);
    host.m_changed = std::move(m_host->m_changed);
    host.m_deleted = std::move(m_host->m_deleted);
    host.m_resultNewRoot = m_host->m_resultNewRoot;
    host.m_resultOldRoot = m_host->m_resultOldRoot;
    return m_outcome;
}

void CBackgroundRun::Run() {
    const RunOutcome outcome = m_host->RunComparison();
    m_host->HandOverLatest(); // the run's last text is there for whoever follows it
    std::function<void()> callback;
    {
        std::lock_guard lock(m_mutex);
        m_outcome = outcome;
        m_finished = true;
        callback = std::move(m_onFinished);
    }
    if (callback) {
        callback();
    }
}

void CBackgroundRun::HandOverStatus(const std::string& text) {
    std::lock_guard lock(m_mutex);
    m_status.assign(text);
    m_statusFresh = true;
    m_statusWanted.store(false, std::memory_order_relaxed);
}

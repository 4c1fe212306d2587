#pragma once

#include "engine/RunHost.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// A comparison run on a thread of its own, for a window that is still being built: the
// command line's directories are compared while the window system starts, and the
// window follows the run once it is up. Stop and the quit request reach it from any
// thread and are seen at the run's next check, as in a window's own run.
class CBackgroundRun {
public:
    // Prepares the roots as Start does and, unless they are refused, starts the run with
    // these patterns and readers (0 chooses); null when refused.
    static std::unique_ptr<CBackgroundRun> Start(const std::string& newEntry,
                                                 const std::string& oldEntry,
                                                 std::vector<std::string> patterns,
                                                 unsigned jobs);
    // Start with the pattern list of the settings, as the window and the report take it.
    static std::unique_ptr<CBackgroundRun> ForCommandLine(const std::string& newEntry,
                                                          const std::string& oldEntry,
                                                          unsigned jobs);

    // Asks a run still going to quit and waits for its thread.
    ~CBackgroundRun();
    CBackgroundRun(const CBackgroundRun&) = delete;
    CBackgroundRun& operator=(const CBackgroundRun&) = delete;

    // Whether this is the run that a host with these roots, patterns and readers would
    // make, so that its results are that host's.
    bool Matches(const CRunHost& host) const;

    void RequestStop();
    void RequestQuit();

    // The status text the run gave since the last call, if any: the latest one by the
    // time the run's next check has seen the call before.
    std::optional<std::string> TakeStatus();

    // Calls back once when the run has ended: on the run's thread, or at once on the
    // caller's when it has ended already.
    void OnFinished(std::function<void()> callback);

    // Waits for the run's end and moves its result sets and their roots into host.
    RunOutcome Finish(CRunHost& host);

private:
    class Host;
    CBackgroundRun();
    void Run();
    void HandOverStatus(const std::string& text);

    std::unique_ptr<Host> m_host;
    std::mutex m_mutex;
    std::string m_status;
    bool m_statusFresh = false;
    // Set when the follower has taken the last text (at first: the run's first text goes
    // at once), read by the run at each check.
    std::atomic<bool> m_statusWanted{true};
    std::function<void()> m_onFinished;
    bool m_finished = false;
    RunOutcome m_outcome = RunOutcome::Completed;
    std::thread m_thread;
};

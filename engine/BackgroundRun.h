#pragma once

#include "engine/Progress.h"
#include "engine/RunRequest.h"
#include "engine/RunResult.h"
#include "platform/EndCallback.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace engine {

// A comparison run on a thread of its own, which a window follows: it takes the run's
// latest progress at its own pace, and Stop and the quit request reach the run from any
// thread and are seen at the run's next check. The command line's comparison is one made
// before the window is built, so that it runs while the window system starts.
class BackgroundRun {
public:
    // Sees every progress report on the run's thread before it is handed over; a test
    // holds the run there to act at a chosen point of it.
    using Observer = std::function<void(const Progress& progress)>;

    // Starts the run of request (its roots already accepted by the start checks).
    explicit BackgroundRun(RunRequest request, Observer observe = nullptr);
    // Asks a run still going to quit and waits for its thread.
    ~BackgroundRun();
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;

    // What the run compares, so that a window can tell whether it is the run its Start
    // would make.
    const RunRequest& Request() const { return m_request; }

    void RequestStop();
    void RequestQuit();

    // The progress the run reported since the last call, if any: the latest one by the
    // time the run's next check has seen the call before.
    std::optional<Progress> TakeProgress();

    // Calls back once when the run has ended: on the run's thread, or at once on the
    // caller's when it has ended already.
    void OnFinished(std::function<void()> callback);

    // Waits for the run's end and hands over its result (once).
    RunResult Finish();

private:
    class Host;
    void Run();
    void HandOver(const Progress& progress);

    const RunRequest m_request;
    std::unique_ptr<Host> m_host;
    std::mutex m_mutex;
    Progress m_progress;
    bool m_progressFresh = false;
    // Set when the follower has taken the last report (at first: the run's first report
    // goes at once), read by the run at each check.
    std::atomic<bool> m_progressWanted{true};
    platform::EndCallback m_end;
    RunResult m_result;
    std::thread m_thread;
};

} // namespace engine

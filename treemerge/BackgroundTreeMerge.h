#pragma once

#include "platform/EndCallback.h"
#include "treemerge/TreeMerge.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace treemerge {

// How far a tree merge has come: files done of all, and the last one.
struct TreeMergeProgress {
    size_t done = 0;
    size_t total = 0;
    std::string relPath;
};

// A tree merge on a thread of its own, which a window follows as it follows a run: it
// takes the latest progress at its own pace, and a stop reaches the merge from any thread
// and is seen before the next file.
class BackgroundTreeMerge {
public:
    // Sees each file done on the merge's thread; a test acts there at a chosen point.
    using Observer = std::function<void(const EntryResult& entry)>;

    // Starts MergeTree(run, dryRun); run must outlive the merge.
    BackgroundTreeMerge(const engine::RunResult& run, bool dryRun, Observer observe = nullptr);
    // Stops a merge still going and waits for its thread.
    ~BackgroundTreeMerge();
    BackgroundTreeMerge(const BackgroundTreeMerge&) = delete;
    BackgroundTreeMerge& operator=(const BackgroundTreeMerge&) = delete;

    void RequestStop() { m_stop = true; }
    // The progress since the last call, if any.
    std::optional<TreeMergeProgress> TakeProgress();
    // Calls back once when the merge has ended: on its thread, or at once on the caller's
    // when it has ended already.
    void OnFinished(std::function<void()> callback) { m_end.Set(std::move(callback)); }
    // Waits for the end and hands over the result (once).
    TreeMergeResult Finish();

private:
    class Host;

    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::optional<TreeMergeProgress> m_progress;
    Observer m_observe;
    platform::EndCallback m_end;
    TreeMergeResult m_result;
    std::thread m_thread;
};

} // namespace treemerge

/*
 * Runs MergeTree on a thread that shares an atomic stop flag, polled through Host, and the latest
 * progress, guarded by a mutex, with its callers; the result has no lock and is read only after
 * Finish has joined the thread.
 */
#include "treemerge/BackgroundTreeMerge.h"

#include <utility>

namespace treemerge {

class BackgroundTreeMerge::Host : public TreeMergeHost {
public:
    explicit Host(BackgroundTreeMerge& merge) : m_merge(merge) {}

    bool KeepGoing() override { return !m_merge.m_stop; }
    void Done(size_t done, size_t total, const EntryResult& entry) override {
        // Called before the lock is taken, so an observer may call TakeProgress without a
        // deadlock.
        if (m_merge.m_observe) {
            m_merge.m_observe(entry);
        }
        const std::lock_guard<std::mutex> lock(m_merge.m_mutex);
        m_merge.m_progress = TreeMergeProgress{done, total, entry.relPath};
    }

private:
    BackgroundTreeMerge& m_merge;
};

BackgroundTreeMerge::BackgroundTreeMerge(const engine::RunResult& run, bool dryRun,
                                         Observer observe)
    : m_observe(std::move(observe)) {
    m_thread = std::thread([this, &run, dryRun] {
        Host host(*this);
        m_result = MergeTree(run, dryRun, host);
        // Comes after the result is stored, so a callback that leads to Finish finds it complete.
        m_end.Ended();
    });
}

BackgroundTreeMerge::~BackgroundTreeMerge() {
    m_stop = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

std::optional<TreeMergeProgress> BackgroundTreeMerge::TakeProgress() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return std::exchange(m_progress, std::nullopt);
}

TreeMergeResult BackgroundTreeMerge::Finish() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
    return std::move(m_result);
}

} // namespace treemerge

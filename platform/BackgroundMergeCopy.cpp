/*
 * Runs a merge copy job on its own thread, which stops to wait whenever the job needs the user's
 * word on replacing without a backup. Finish() ends any such wait, joins the thread and hands over
 * the result.
 */
#include "platform/BackgroundMergeCopy.h"

namespace platform {

BackgroundMergeCopy::BackgroundMergeCopy(Job job, MergeCopyCalls calls, Ask ask)
    : m_ask(std::move(ask)) {
    // Set before calls moves into the thread, so the job sees it.
    calls.replaceWithoutBackup = [this](int reason) { return AskAndWait(reason); };
    m_thread = std::thread([this, job = std::move(job), calls = std::move(calls)] {
        m_result = job(calls);
        // Finish() joins the thread before it reads the result.
        m_end.Ended();
    });
}

BackgroundMergeCopy::~BackgroundMergeCopy() {
    if (m_thread.joinable()) {
        Finish();
    }
}

bool BackgroundMergeCopy::AskAndWait(int reason) {
    {
        std::lock_guard lock(m_mutex);
        if (m_unanswerable) {
            return false;
        }
    }
    // Called with the mutex free, so that Answer() can take it even from within m_ask.
    m_ask(reason);
    std::unique_lock lock(m_mutex);
    m_answered.wait(lock, [this] { return m_answer || m_unanswerable; });
    return m_answer == true;
}

void BackgroundMergeCopy::Answer(bool replace) {
    std::lock_guard lock(m_mutex);
    m_answer = replace;
    m_answered.notify_all();
}

void BackgroundMergeCopy::OnFinished(std::function<void()> callback) {
    m_end.Set(std::move(callback));
}

MergeResult BackgroundMergeCopy::Finish() {
    {
        std::lock_guard lock(m_mutex);
        // Must come before the join: a job still waiting for an answer would never end.
        m_unanswerable = true;
        m_answered.notify_all();
    }
    m_thread.join();
    return std::move(m_result);
}

} // namespace platform

#pragma once

#include "platform/EndCallback.h"
#include "platform/MergeCopy.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace platform {

// A merge copy (CopyToMerge, WriteToMerge) on a thread of its own, which a window waits
// for while it serves its input. Its one question (whether to replace the merge file
// without a backup) is handed to the window and answered from the window's thread, while
// the copy waits.
class BackgroundMergeCopy {
public:
    // Called on the copy's thread when the merge file cannot go to the trash, with the
    // reason (errno); the answer comes through Answer().
    using Ask = std::function<void(int reason)>;

    // The copy, given the calls it is to use.
    using Job = std::function<MergeResult(const MergeCopyCalls& calls)>;

    // Starts job with calls, calls' question replaced by ask.
    BackgroundMergeCopy(Job job, MergeCopyCalls calls, Ask ask);
    // Waits as Finish() does.
    ~BackgroundMergeCopy();
    BackgroundMergeCopy(const BackgroundMergeCopy&) = delete;
    BackgroundMergeCopy& operator=(const BackgroundMergeCopy&) = delete;

    // True replaces the merge file without a backup.
    void Answer(bool replace);

    // Calls back once when the copy has ended: on the copy's thread, or at once on the
    // caller's when it has ended already.
    void OnFinished(std::function<void()> callback);

    // Waits for the copy's end and hands over its result (once). A question nobody has
    // answered yet is answered no, so the merge file is kept as it is: the copy is never
    // cut short between its steps, and once past the question it goes to its end.
    MergeResult Finish();

private:
    bool AskAndWait(int reason);

    Ask m_ask;
    std::mutex m_mutex;
    std::condition_variable m_answered;
    std::optional<bool> m_answer;
    bool m_unanswerable = false;
    EndCallback m_end;
    MergeResult m_result;
    std::thread m_thread;
};

} // namespace platform

#pragma once

#include "platform/BackgroundMergeCopy.h"

#include <QObject>

#include <functional>

namespace properties {

// A merge copy on a thread of its own (platform::BackgroundMergeCopy) whose question is
// asked on the thread that made it, through ask, while the copy waits; a job for a
// ui::WorkController. A question still waiting when the copy is finished is answered no
// and never asked.
class ServedMergeCopy {
public:
    ServedMergeCopy(platform::BackgroundMergeCopy::Job job, platform::MergeCopyCalls calls,
                    std::function<bool(int reason)> ask);

    void OnFinished(std::function<void()> callback) { m_copy.OnFinished(std::move(callback)); }
    platform::MergeResult Finish();

private:
    void Ask(int reason);

    std::function<bool(int reason)> m_ask;
    bool m_finished = false;
    // The questions are posted to it, and go with it.
    QObject m_asker;
    platform::BackgroundMergeCopy m_copy;
};

} // namespace properties

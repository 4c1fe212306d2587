/*
 * Hands the callback to whichever comes second, the setting or the work's end, and runs it outside
 * the mutex, so it may take locks itself.
 */
#include "platform/EndCallback.h"

namespace platform {

void EndCallback::Set(std::function<void()> callback) {
    {
        std::lock_guard lock(m_mutex);
        if (!m_ended) {
            m_callback = std::move(callback);
            return;
        }
    }
    callback();
}

void EndCallback::Ended() {
    std::function<void()> callback;
    {
        std::lock_guard lock(m_mutex);
        m_ended = true;
        callback = std::move(m_callback);
    }
    if (callback) {
        callback();
    }
}

} // namespace platform

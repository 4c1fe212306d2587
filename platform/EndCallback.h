#pragma once

#include <functional>
#include <mutex>

namespace platform {

// The call that whoever follows work on another thread asks for at the work's end: set
// before the end, it runs on the work's thread as the work ends; set after it, at once on
// the caller's.
class EndCallback {
public:
    // At most once.
    void Set(std::function<void()> callback);
    // On the work's thread, once the work's result is in place.
    void Ended();

private:
    std::mutex m_mutex;
    std::function<void()> m_callback;
    bool m_ended = false;
};

} // namespace platform

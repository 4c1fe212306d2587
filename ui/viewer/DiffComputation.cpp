#include "DiffComputation.h"

#include <QMetaObject>

#include <atomic>
#include <thread>

namespace viewer {

namespace {

std::atomic<int> s_running{0};

} // namespace

std::shared_ptr<DiffComputation> DiffComputation::Start(QObject* receiver, ViewMode mode,
                                                        std::string newPath, std::string oldPath,
                                                        Done done) {
    auto computation = std::make_shared<DiffComputation>(receiver);
    ++s_running;
    std::thread([computation, mode, newPath = std::move(newPath), oldPath = std::move(oldPath),
                 done = std::move(done)]() mutable {
        std::shared_ptr<const DiffData> data = LoadDiffData(mode, newPath, oldPath);
        computation->Deliver(std::move(data), std::move(done));
        --s_running;
    }).detach();
    return computation;
}

// The receiver cannot be destroyed while the result is being posted (Cancel waits for the
// lock); a posted result whose receiver goes before it arrives is dropped by Qt.
void DiffComputation::Deliver(std::shared_ptr<const DiffData> data, Done done) {
    std::lock_guard lock(m_mutex);
    if (!m_receiver) {
        return;
    }
    QMetaObject::invokeMethod(
        m_receiver, [data = std::move(data), done = std::move(done)] { done(data); },
        Qt::QueuedConnection);
}

void DiffComputation::Cancel() {
    std::lock_guard lock(m_mutex);
    m_receiver = nullptr;
}

int DiffComputation::Running() {
    return s_running.load();
}

} // namespace viewer

#include "ui/viewer/DiffComputation.h"

#include <QMetaObject>

#include <atomic>
#include <thread>

using namespace linediff;

namespace viewer {

namespace {

std::atomic<int> s_running{0};

} // namespace

std::shared_ptr<DiffComputation> DiffComputation::Start(ViewMode mode, std::string newPath,
                                                        std::string oldPath,
                                                        const LineOptions& options) {
    return Start([mode, newPath = std::move(newPath), oldPath = std::move(oldPath), options] {
        return LoadDiffData(mode, newPath, oldPath, options);
    });
}

std::shared_ptr<DiffComputation> DiffComputation::Start(Work work) {
    auto computation = std::make_shared<DiffComputation>();
    ++s_running;
    // The viewer's window is built meanwhile.
    std::thread([computation, work = std::move(work)]() {
        computation->Finished(work());
        --s_running;
    }).detach();
    return computation;
}

void DiffComputation::DeliverTo(QObject* receiver, Done done) {
    std::lock_guard lock(m_mutex);
    if (m_cancelled) {
        return;
    }
    m_receiver = receiver;
    m_done = std::move(done);
    if (m_result) {
        Post();
    }
}

void DiffComputation::Finished(std::shared_ptr<const DiffData> data) {
    std::lock_guard lock(m_mutex);
    if (m_cancelled) {
        return;
    }
    m_result = std::move(data);
    if (m_receiver) {
        Post();
    }
}

// Under the lock: the receiver cannot be destroyed meanwhile (Cancel waits for the lock),
// and a posted result whose receiver goes before it arrives is dropped by Qt.
void DiffComputation::Post() {
    QMetaObject::invokeMethod(
        m_receiver, [data = std::move(m_result), done = std::move(m_done)] { done(data); },
        Qt::QueuedConnection);
    m_receiver = nullptr;
}

void DiffComputation::Cancel() {
    std::lock_guard lock(m_mutex);
    m_cancelled = true;
    m_receiver = nullptr;
    m_done = nullptr;
    m_result.reset();
}

int DiffComputation::Running() {
    return s_running.load();
}

} // namespace viewer

/*
 * Runs one difference on a worker thread and hands the result to a receiver through Qt's event
 * loop. The worker and the window's side meet in one mutex-guarded object: Finished leaves the
 * result, DeliverTo the receiver, and whichever comes second posts the call. Cancel empties both
 * and sets a stop flag that the work polls; the destructor cancels first, then joins.
 */
#include "ui/viewer/DiffComputation.h"

#include <QMetaObject>

#include <atomic>
#include <mutex>

using namespace linediff;

namespace viewer {

namespace {

std::atomic<int> s_running{0};

} // namespace

class DiffComputation::Shared : public StopCheck {
public:
    bool StopRequested() override { return m_stop.load(std::memory_order_relaxed); }

    void DeliverTo(QObject* receiver, Done done) {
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

    void Finished(std::shared_ptr<const DiffData> data) {
        std::lock_guard lock(m_mutex);
        if (m_cancelled) {
            return;
        }
        m_result = std::move(data);
        if (m_receiver) {
            Post();
        }
    }

    void Cancel() {
        m_stop.store(true, std::memory_order_relaxed);
        std::lock_guard lock(m_mutex);
        // Stays set, so a later Finished or DeliverTo returns without storing anything.
        m_cancelled = true;
        m_receiver = nullptr;
        m_done = nullptr;
        m_result.reset();
    }

private:
    // Under the lock: the receiver cannot be destroyed meanwhile (Cancel waits for the
    // lock), and a posted result whose receiver goes before it arrives is dropped by Qt.
    void Post() {
        // Queued even if the receiver lives on the calling thread: done then runs after the lock
        // is released and may call Cancel without deadlock.
        QMetaObject::invokeMethod(
            m_receiver, [data = std::move(m_result), done = std::move(m_done)] { done(data); },
            Qt::QueuedConnection);
        m_receiver = nullptr;
    }

    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    QObject* m_receiver = nullptr;
    Done m_done;
    std::shared_ptr<const DiffData> m_result;
    bool m_cancelled = false;
};

DiffComputation::DiffComputation() : m_shared(std::make_shared<Shared>()) {}

DiffComputation::~DiffComputation() {
    Cancel();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

std::shared_ptr<DiffComputation> DiffComputation::Start(ViewMode mode, std::string newPath,
                                                        std::string oldPath,
                                                        const LineOptions& options) {
    // The closure owns the paths and a copy of the options, as the thread can outlive the caller's
    // arguments.
    return Start([mode, newPath = std::move(newPath), oldPath = std::move(oldPath),
                  options](StopCheck& stop) {
        return LoadDiffData(mode, newPath, oldPath, options, &stop);
    });
}

std::shared_ptr<DiffComputation> DiffComputation::Start(Work work) {
    std::shared_ptr<DiffComputation> computation(new DiffComputation());
    // Counted before the thread exists, so its decrement cannot come first and make the count
    // negative.
    ++s_running;
    // The viewer's window is built meanwhile.
    computation->m_thread = std::thread([shared = computation->m_shared, work = std::move(work)] {
        try {
            shared->Finished(work(*shared));
        } catch (const Stopped&) {
            // Nobody waits for what was stopped.
        }
        // Reached after Stopped too, so a cancelled computation also leaves the count.
        --s_running;
    });
    return computation;
}

void DiffComputation::DeliverTo(QObject* receiver, Done done) {
    m_shared->DeliverTo(receiver, std::move(done));
}

void DiffComputation::Cancel() {
    m_shared->Cancel();
}

int DiffComputation::Running() {
    return s_running.load();
}

} // namespace viewer

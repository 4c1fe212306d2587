/*
 * Runs queued jobs on reader threads, or inside Await while none has been started. Submit only
 * queues; Flush starts the readers once enough bytes have been queued, and later wakes idle ones;
 * Read takes jobs from the front, and Await waits for one job's done flag. One mutex guards the
 * queue, the counters and the done flags, while the work itself runs outside it.
 */
#include "engine/ReaderPool.h"

#include <chrono>

namespace engine {

namespace {

// How long Await sleeps between two questions to keepGoing.
constexpr std::chrono::milliseconds kAskEvery{1};

} // namespace

// One reader is the run's own thread.
ReaderPool::ReaderPool(unsigned readers, Work work, uint64_t worthStarting)
    : m_work(std::move(work)), m_readers(readers), m_worthStarting(worthStarting) {
    m_readersGoOn = [this] {
        return !m_stopping.load(std::memory_order_relaxed) &&
               !m_dropping.load(std::memory_order_relaxed);
    };
}

ReaderPool::~ReaderPool() {
    Stop();
    // Joined without m_mutex held, since a reader must take it again to record its job before it
    // can see m_stopping and return.
    for (std::thread& thread : m_threads) {
        thread.join();
    }
}

void ReaderPool::Stop() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = true;
    m_queue.clear();
    m_queued.notify_all();
}

void ReaderPool::Submit(Job& job, uint64_t work) {
    std::lock_guard<std::mutex> lock(m_mutex);
    job.done = false;
    if (Threaded()) {
        m_queue.push_back(&job);
        ++m_unflushed;
        m_queuedWork += work;
    }
}

void ReaderPool::Skip(Job& job) {
    std::lock_guard<std::mutex> lock(m_mutex);
    job.done = true;
}

void ReaderPool::Flush() {
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Threads started below need no wake-up: each checks the queue before it sleeps.
        wake = m_idle > 0 && m_unflushed > 0;
        // m_queuedWork never goes down, so jobs that Await has already done count towards the
        // start as well.
        if (Threaded() && !Started() && m_queuedWork >= m_worthStarting) {
            m_threads.reserve(m_readers);
            for (unsigned i = 0; i < m_readers; ++i) {
                m_threads.emplace_back([this] { Read(); });
            }
        }
        m_unflushed = 0;
    }
    if (wake) {
        m_queued.notify_all();
    }
}

void ReaderPool::Read() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        ++m_idle;
        m_queued.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        --m_idle;
        if (m_stopping) {
            return;
        }
        Job* job = m_queue.front();
        m_queue.pop_front();
        ++m_busy;
        lock.unlock();
        const bool complete = m_work(*job, m_readersGoOn);
        lock.lock();
        --m_busy;
        job->done = complete;
        m_finished.notify_one();
    }
}

bool ReaderPool::Await(Job& job, const std::function<bool()>& keepGoing) {
    if (!Started()) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (job.done) {
                return true;
            }
            // Jobs are awaited in the order they were queued.
            if (!m_queue.empty() && m_queue.front() == &job) {
                m_queue.pop_front();
            }
        }
        return m_work(job, keepGoing);
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!job.done) {
        if (m_finished.wait_for(lock, kAskEvery, [&job] { return job.done; })) {
            break;
        }
        lock.unlock();
        const bool goOn = keepGoing();
        lock.lock();
        if (!goOn) {
            // Stop locks m_mutex itself, and a std::mutex cannot be locked twice by one thread.
            lock.unlock();
            Stop();
            return false;
        }
    }
    return true;
}

void ReaderPool::Drain() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_queue.clear();
    m_unflushed = 0;
    m_dropping = true;
    // Read lowers m_busy under this mutex before it notifies. Clearing m_dropping any earlier
    // could let a job in hand miss the request and run to its end.
    m_finished.wait(lock, [this] { return m_busy == 0; });
    m_dropping = false;
}

} // namespace engine

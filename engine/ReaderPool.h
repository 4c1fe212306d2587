#pragma once

#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Reader threads that do the file work of a pass ahead of its walk: the walk hands each
// file over as it finds it, and later waits for the files in the same order, so the sets
// and the progress reports stay on the run's thread in walk order. With no reader threads,
// each file's work is done by Await, on the run's thread, as it is reached.
class ReaderPool {
public:
    struct Job {
        bool done = false; // guarded by the pool's mutex
    };
    // Does one job; keepGoing is asked between reads, and a job that it ended returns
    // false (its answer is then incomplete).
    using Work = std::function<bool(Job& job, const std::function<bool()>& keepGoing)>;

    // About how much a job reads, in bytes, when nothing better is known of it.
    static constexpr uint64_t kUnknownWork = 32 * 1024;
    // Jobs that read less than this, all together, are done sooner by the run's thread
    // than by readers started for them (64 jobs of unknown size; the 69 small files that
    // two neighbouring typescript releases share took 15 % longer with readers); a pool
    // of long jobs starts at less.
    static constexpr uint64_t kWorthStarting = 64 * kUnknownWork;

    ReaderPool(unsigned readers, Work work, uint64_t worthStarting = kWorthStarting);
    // Stops the readers at their next check and waits for them: no thread and no open
    // file outlives the pool.
    ~ReaderPool();
    ReaderPool(const ReaderPool&) = delete;
    ReaderPool& operator=(const ReaderPool&) = delete;

    bool Threaded() const { return m_readers > 1; }
    // Whether the reader threads have been started.
    bool Started() const { return !m_threads.empty(); }

    // Queues a job for the readers; it must live until it is awaited or the pool ends.
    // work: about how many bytes it reads. The readers are woken by Flush, which starts
    // them once the jobs queued have enough to read to pay for them; until then Await
    // does each job itself: a pass with little to read starts no thread.
    void Submit(Job& job, uint64_t work = kUnknownWork);
    // Marks a job that needs no work as done.
    void Skip(Job& job);
    void Flush();

    // Waits until the job is done, asking keepGoing about every millisecond meanwhile.
    // False when keepGoing said no: the job is not done, and the readers are stopped.
    bool Await(Job& job, const std::function<bool()>& keepGoing);

    // Drops the queued jobs and waits until the readers have left the ones in hand (at
    // their next check); the pool stays ready for new jobs.
    void Drain();

private:
    void Read();
    void Stop();

    Work m_work;
    unsigned m_readers;
    uint64_t m_worthStarting; // bytes
    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_finished;
    std::deque<Job*> m_queue;
    size_t m_idle = 0;
    size_t m_busy = 0;
    size_t m_unflushed = 0;
    uint64_t m_queuedWork = 0; // bytes of all the jobs queued so far
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_dropping{false};
    std::function<bool()> m_readersGoOn;
    std::vector<std::thread> m_threads;
};

} // namespace engine

#include "ui/common/WorkController.h"

#include "platform/EndCallback.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace {

// A job that waits on its thread until the test releases it or it is stopped or asked to
// quit, and tells which it was.
class HeldJob {
public:
    HeldJob()
        : m_thread([this] {
              std::unique_lock lock(m_mutex);
              m_changed.wait(lock, [this] { return !m_ending.empty(); });
              m_result = m_ending;
              lock.unlock();
              m_end.Ended();
          }) {}
    ~HeldJob() {
        RequestQuit();
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

    void Release() { End("released"); }
    void RequestStop() { End("stopped"); }
    void RequestQuit() { End("quit"); }
    void OnFinished(std::function<void()> callback) { m_end.Set(std::move(callback)); }
    std::string Finish() {
        m_thread.join();
        return m_result;
    }

private:
    void End(const char* how) {
        std::lock_guard lock(m_mutex);
        if (m_ending.empty()) {
            m_ending = how;
        }
        m_changed.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_ending;
    std::string m_result;
    platform::EndCallback m_end;
    std::thread m_thread;
};

class WorkControllerTest : public ::testing::Test {
protected:
    // Starts a held job; its end is recorded.
    bool StartHeld() {
        return m_work.Start(
            [this] {
                auto job = std::make_unique<HeldJob>();
                m_job = job.get();
                return job;
            },
            [this](HeldJob&) { ++m_progressCalls; },
            [this](std::string result) {
                m_results.push_back(result);
                m_endOnWindowThread = QThread::currentThread() == qApp->thread();
                m_freeAtEnd = !m_work.IsRunning();
            });
    }
    bool WaitForEnd() {
        return QTest::qWaitFor([this] { return !m_work.IsRunning(); }, 60'000);
    }

    ui::WorkController m_work;
    HeldJob* m_job = nullptr;
    int m_progressCalls = 0;
    std::vector<std::string> m_results;
    bool m_endOnWindowThread = false;
    bool m_freeAtEnd = false;
};

} // namespace

// Start returns while the job runs; a second Start makes nothing; the end comes back to
// the window's thread with the result, once the controller is free, then as finished().
TEST_F(WorkControllerTest, StartReturnsAtOnceAndTheEndComesBackWithTheResult) {
    QSignalSpy finished(&m_work, &ui::WorkController::finished);
    ASSERT_TRUE(StartHeld());
    EXPECT_TRUE(m_work.IsRunning());
    EXPECT_EQ(m_work.Current<HeldJob>(), m_job);
    EXPECT_EQ(m_progressCalls, 1) << "the first progress is shown at once";
    bool secondMade = false;
    EXPECT_FALSE(m_work.Start(
        [&] {
            secondMade = true;
            return std::make_unique<HeldJob>();
        },
        nullptr, [](std::string) {}));
    EXPECT_FALSE(secondMade);
    EXPECT_EQ(m_job, m_work.Current<HeldJob>());
    // The progress goes on at the display's pace while the job is held.
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_progressCalls >= 3; }, 60'000));
    EXPECT_TRUE(m_results.empty());

    m_job->Release();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(m_results, std::vector<std::string>{"released"});
    EXPECT_TRUE(m_endOnWindowThread);
    EXPECT_TRUE(m_freeAtEnd) << "the end call may start the next job";
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(m_work.Current<HeldJob>(), nullptr);
}

TEST_F(WorkControllerTest, StopAndQuitReachTheJob) {
    const struct {
        void (ui::WorkController::*call)();
        const char* result;
    } cases[] = {{&ui::WorkController::Stop, "stopped"}, {&ui::WorkController::Quit, "quit"}};
    for (const auto& c : cases) {
        m_results.clear();
        ASSERT_TRUE(StartHeld());
        (m_work.*c.call)();
        ASSERT_TRUE(WaitForEnd());
        EXPECT_EQ(m_results, std::vector<std::string>{c.result});
    }
    m_work.Stop(); // nothing runs: nothing happens
}

// For when no event loop will bring the end: it is handed over at once, and the notice
// that comes later is not a second end.
TEST_F(WorkControllerTest, WaitAndHandOverTakesTheEndAtOnce) {
    QSignalSpy finished(&m_work, &ui::WorkController::finished);
    ASSERT_TRUE(StartHeld());
    std::thread releaser([job = m_job] { job->Release(); });
    m_work.WaitAndHandOver();
    releaser.join();
    EXPECT_FALSE(m_work.IsRunning());
    EXPECT_EQ(m_results, std::vector<std::string>{"released"});
    QCoreApplication::processEvents();
    EXPECT_EQ(m_results.size(), 1u);
    EXPECT_EQ(finished.count(), 1);
}

// The window is going: the job is ended as its own destructor ends it, and nobody is
// handed its end.
TEST_F(WorkControllerTest, AControllerDestroyedDuringTheJobEndsItWithoutHandingOver) {
    bool handedOver = false;
    {
        ui::WorkController work;
        ASSERT_TRUE(work.Start([] { return std::make_unique<HeldJob>(); }, nullptr,
                               [&](std::string) { handedOver = true; }));
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(handedOver);
}

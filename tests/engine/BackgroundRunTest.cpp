#include "engine/BackgroundRun.h"
#include "tests/engine/RecordingHost.h"
#include "tests/support/ProcessCounts.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace engine;

namespace {

using Paths = std::vector<std::string>;

const Progress kReadingBig{RunPass::NewAndChanged, "/big"};

// Far more than the readers take between two checks, far less than the big pair.
constexpr long long kWellInto = 64LL << 20;
constexpr long long kBeyondACheck = 1LL << 30;

class BackgroundRunTest : public testing::Test {
protected:
    // Waits until the run's latest progress is the one expected; false after 60 s.
    static bool WaitForProgress(BackgroundRun& run, const Progress& expected) {
        return WaitUntil([&] { return run.TakeProgress() == expected; });
    }

    // A pair of files far too long to compare through in the test's time.
    void MakeBigPair() {
        for (const char* side : {"new", "old"}) {
            makeSparseFile(m_dir / side + "/big", 256LL << 30);
        }
    }

    TempDir m_dir;
};

TEST_F(BackgroundRunTest, GivesTheResultOfTheSameRunOnItsOwnThread) {
    makeFile(m_dir / "new/same.c", "s");
    makeFile(m_dir / "old/same.c", "s");
    makeFile(m_dir / "new/sub/changed.c", "new");
    makeFile(m_dir / "old/sub/changed.c", "old");
    makeFile(m_dir / "new/sub/added.c", "a");
    makeFile(m_dir / "old/deleted.c", "d");
    makeFile(m_dir / "new/skipped.txt", "t");
    const RunRequest request{{m_dir / "new", m_dir / "old"}, {"*.c"}, 2};
    RecordingHost direct;
    const RunResult expected = RunComparison(request, direct);
    ASSERT_EQ(expected.outcome, RunOutcome::Completed);

    std::vector<Progress> observed;
    // The run waits at its first report until the callback is in place, so the callback
    // cannot find the run already ended, however busy the machine.
    std::promise<void> registered;
    const std::shared_future<void> inPlace = registered.get_future().share();
    BackgroundRun run(request, [&observed, inPlace](const Progress& progress) {
        inPlace.wait();
        observed.push_back(progress);
    });
    EXPECT_EQ(run.Request(), request);
    std::atomic<bool> calledBack{false};
    std::thread::id callbackThread;
    run.OnFinished([&] {
        callbackThread = std::this_thread::get_id();
        calledBack = true;
    });
    registered.set_value();
    const RunResult result = run.Finish();
    EXPECT_TRUE(calledBack);
    EXPECT_NE(callbackThread, std::this_thread::get_id());
    EXPECT_EQ(result.outcome, RunOutcome::Completed);
    EXPECT_EQ(result.roots, request.roots);
    EXPECT_EQ(result.changed, expected.changed);
    EXPECT_EQ(result.added, expected.added);
    EXPECT_EQ(result.deleted, expected.deleted);
    EXPECT_EQ(result.changed, Paths({"/sub/changed.c"}));
    EXPECT_EQ(observed, direct.m_statuses);
    // The last report of the run is kept for whoever follows it, once.
    EXPECT_EQ(run.TakeProgress(), direct.m_statuses.back());
    EXPECT_EQ(run.TakeProgress(), std::nullopt);
    // A callback asked for after the end comes at once.
    bool late = false;
    run.OnFinished([&] { late = true; });
    EXPECT_TRUE(late);
}

// Stop, the quit request and dropping the run all end it in the middle of the file.
TEST_F(BackgroundRunTest, StopQuitAndDropEndALongCompareAndLeaveNothingOpenOrRunning) {
    MakeBigPair();
    std::thread([] {}).join(); // the runtime's own helper threads, before the count
    enum class End { Stop, Quit, Drop };
    for (End end : {End::Stop, End::Quit, End::Drop}) {
        const size_t descriptors = CountEntries("/proc/self/fd");
        const size_t threads = CountEntries("/proc/self/task");
        auto run =
            std::make_unique<BackgroundRun>(RunRequest{{m_dir / "new", m_dir / "old"}, {"*"}, 4});
        ASSERT_TRUE(WaitForProgress(*run, kReadingBig));
        // Well into the file: the readers are between two of its reads.
        const long long reading = BytesRead();
        ASSERT_TRUE(WaitUntil([&] { return BytesRead() > reading + kWellInto; }));
        const long long asked = BytesRead();
        RunResult result;
        if (end == End::Drop) {
            run.reset();
        } else {
            end == End::Stop ? run->RequestStop() : run->RequestQuit();
            result = run->Finish();
            EXPECT_EQ(result.outcome,
                      end == End::Stop ? RunOutcome::Stopped : RunOutcome::Interrupted);
            run.reset();
        }
        // Ended at the readers' next check, not at the end of 256 GiB.
        EXPECT_LT(BytesRead() - asked, kBeyondACheck) << static_cast<int>(end);
        EXPECT_TRUE(result.NoEntries());
        EXPECT_EQ(CountEntries("/proc/self/fd"), descriptors) << static_cast<int>(end);
        EXPECT_EQ(SettledThreads(threads), threads) << static_cast<int>(end);
    }
}

// Reports made before the follower has taken the one before are held back on the run's
// thread; the latest is handed over at the run's next check, here between the reads of
// one long file, with no further report made.
TEST_F(BackgroundRunTest, AHeldBackReportIsHandedOverAtTheRunsNextCheck) {
    MakeBigPair();
    std::promise<void> atBig;
    BackgroundRun run({{m_dir / "new", m_dir / "old"}, {"*"}, 2},
                      [&atBig, seen = false](const Progress& progress) mutable {
                          if (!seen && progress == kReadingBig) {
                              seen = true;
                              atBig.set_value();
                          }
                      });
    ASSERT_EQ(atBig.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_EQ(run.TakeProgress(), Progress{}) << "the run's first report, handed over at once";
    EXPECT_TRUE(WaitForProgress(run, kReadingBig));
    run.RequestStop();
    EXPECT_EQ(run.Finish().outcome, RunOutcome::Stopped);
}

} // namespace

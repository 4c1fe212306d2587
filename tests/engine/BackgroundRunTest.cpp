#include "engine/BackgroundRun.h"
#include "tests/engine/RecordingHost.h"
#include "tests/support/ProcessCounts.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using Paths = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

class BackgroundRunTest : public testing::Test {
protected:
    void TearDown() override { s_runningDlg = nullptr; }

    // Waits until the run's latest text begins with prefix; false after 10 s.
    static bool WaitForStatus(CBackgroundRun& run, const std::string& prefix) {
        for (auto end = Clock::now() + std::chrono::seconds(10); Clock::now() < end;) {
            if (std::optional<std::string> text = run.TakeStatus();
                text && text->rfind(prefix, 0) == 0) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    TempDir m_dir;
};

TEST_F(BackgroundRunTest, GivesTheResultsOfTheSameRunOnItsOwnThread) {
    makeFile(m_dir / "new/same.c", "s");
    makeFile(m_dir / "old/same.c", "s");
    makeFile(m_dir / "new/sub/changed.c", "new");
    makeFile(m_dir / "old/sub/changed.c", "old");
    makeFile(m_dir / "new/sub/added.c", "a");
    makeFile(m_dir / "old/deleted.c", "d");
    makeFile(m_dir / "new/skipped.txt", "t");
    RecordingHost direct;
    direct.m_newEntry = m_dir / "new";
    direct.m_oldEntry = m_dir / "old";
    ASSERT_EQ(direct.PrepareRoots(), RootsCheck::Accepted);
    direct.m_patterns = {"*.c"};
    direct.m_jobs = 2;
    ASSERT_EQ(direct.RunComparison(), RunOutcome::Completed);
    s_runningDlg = nullptr;

    std::unique_ptr<CBackgroundRun> run =
        CBackgroundRun::Start(direct.m_newEntry, direct.m_oldEntry, {"*.c"}, 2);
    ASSERT_TRUE(run);
    EXPECT_TRUE(run->Matches(direct));
    std::atomic<bool> calledBack{false};
    std::thread::id callbackThread;
    run->OnFinished([&] {
        callbackThread = std::this_thread::get_id();
        calledBack = true;
    });
    RecordingHost taker;
    EXPECT_EQ(run->Finish(taker), RunOutcome::Completed);
    EXPECT_TRUE(calledBack);
    EXPECT_NE(callbackThread, std::this_thread::get_id());
    EXPECT_EQ(taker.m_changed, direct.m_changed);
    EXPECT_EQ(taker.m_added, direct.m_added);
    EXPECT_EQ(taker.m_deleted, direct.m_deleted);
    EXPECT_EQ(taker.m_changed, Paths({"/sub/changed.c"}));
    EXPECT_EQ(taker.m_resultNewRoot, direct.m_newRoot);
    EXPECT_EQ(taker.m_resultOldRoot, direct.m_oldRoot);
    // The last text of the run is kept for whoever follows it, once.
    EXPECT_EQ(run->TakeStatus(), direct.m_statuses.back());
    EXPECT_EQ(run->TakeStatus(), std::nullopt);
    // A callback asked for after the end comes at once.
    bool late = false;
    run->OnFinished([&] { late = true; });
    EXPECT_TRUE(late);
}

TEST_F(BackgroundRunTest, IsTheRunOfAHostOnlyWithTheSameRootsPatternsAndReaders) {
    makeDir(m_dir / "new");
    makeDir(m_dir / "old");
    makeDir(m_dir / "other");
    std::unique_ptr<CBackgroundRun> run =
        CBackgroundRun::Start(m_dir / "new/", m_dir / "old", {"*"}, 0);
    ASSERT_TRUE(run);
    struct Case {
        std::string newEntry;
        Paths patterns;
        unsigned jobs;
        bool matches;
    };
    for (const Case& c :
         {Case{m_dir / "new", {"*"}, 0, true}, Case{m_dir / "other", {"*"}, 0, false},
          Case{m_dir / "new", {"*.c"}, 0, false}, Case{m_dir / "new", {"*"}, 1, false}}) {
        RecordingHost host;
        host.m_newEntry = c.newEntry;
        host.m_oldEntry = m_dir / "old";
        ASSERT_EQ(host.PrepareRoots(), RootsCheck::Accepted);
        host.m_patterns = c.patterns;
        host.m_jobs = c.jobs;
        EXPECT_EQ(run->Matches(host), c.matches) << c.newEntry << " " << c.jobs;
    }
}

TEST_F(BackgroundRunTest, RefusedRootsStartNothing) {
    makeDir(m_dir / "old");
    EXPECT_FALSE(CBackgroundRun::Start(m_dir / "missing", m_dir / "old", {"*"}, 0));
    EXPECT_FALSE(CBackgroundRun::Start(m_dir / "old", m_dir / "old", {"*"}, 0));
}

// A pair of files far too long to compare through in the test's time: Stop, the quit
// request and dropping the run all end it in the middle of the file.
TEST_F(BackgroundRunTest, StopQuitAndDropEndALongCompareAndLeaveNothingOpenOrRunning) {
    for (const char* side : {"new", "old"}) {
        makeSparseFile(m_dir / side + "/big", 256LL << 30);
    }
    std::thread([] {}).join(); // the runtime's own helper threads, before the count
    enum class End { Stop, Quit, Drop };
    for (End end : {End::Stop, End::Quit, End::Drop}) {
        const size_t descriptors = CountEntries("/proc/self/fd");
        const size_t threads = CountEntries("/proc/self/task");
        std::unique_ptr<CBackgroundRun> run =
            CBackgroundRun::Start(m_dir / "new", m_dir / "old", {"*"}, 4);
        ASSERT_TRUE(run);
        ASSERT_TRUE(WaitForStatus(*run, "Pass 2: 新規・更新ファイル検索\r /big"));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const Clock::time_point asked = Clock::now();
        RecordingHost taker;
        if (end == End::Drop) {
            run.reset();
        } else {
            end == End::Stop ? run->RequestStop() : run->RequestQuit();
            EXPECT_EQ(run->Finish(taker),
                      end == End::Stop ? RunOutcome::Stopped : RunOutcome::Interrupted);
            run.reset();
        }
        EXPECT_LT(Clock::now() - asked, std::chrono::seconds(2)) << static_cast<int>(end);
        EXPECT_TRUE(taker.m_changed.empty() && taker.m_added.empty() && taker.m_deleted.empty());
        EXPECT_EQ(CountEntries("/proc/self/fd"), descriptors) << static_cast<int>(end);
        EXPECT_EQ(SettledThreads(threads), threads) << static_cast<int>(end);
    }
}

// Texts given before the follower has taken the one before are held back on the run's
// thread; the latest is handed over at the run's next check, here between the reads of
// one long file, with no further text given.
TEST_F(BackgroundRunTest, AHeldBackTextIsHandedOverAtTheRunsNextCheck) {
    for (const char* side : {"new", "old"}) {
        makeSparseFile(m_dir / side + "/big", 256LL << 30);
    }
    std::unique_ptr<CBackgroundRun> run =
        CBackgroundRun::Start(m_dir / "new", m_dir / "old", {"*"}, 2);
    ASSERT_TRUE(run);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(run->TakeStatus(), "") << "the run's first text, handed over at once";
    EXPECT_TRUE(WaitForStatus(*run, "Pass 2: 新規・更新ファイル検索\r /big"));
    run->RequestStop();
    RecordingHost taker;
    EXPECT_EQ(run->Finish(taker), RunOutcome::Stopped);
}

} // namespace

/*
 * Checks that a copy keeps its target directory to itself while it runs, once between two threads
 * and once between two processes. In both tests the first copy stops when its data is written,
 * reports that, and blocks; a second copy into the same directory must then be refused, after
 * which the first is let go and its result checked. Reporting and releasing by promise or pipe
 * makes the two overlap for certain, with no sleeping and guessing.
 */
#include "platform/MergeCopy.h"
#include "tests/platform/MergeFixture.h"

#include <gtest/gtest.h>

#include <future>

#include <sys/wait.h>
#include <unistd.h>

using platform::MergeCopyCalls;
using platform::MergeOutcome;
using platform::MergeStep;

namespace {

// Calls held() once the copy's data is written, and waits there until release() returns.
MergeCopyCalls HoldAfterData(std::function<void()> held, std::function<void()> release) {
    MergeCopyCalls calls;
    calls.atStep = [held, release](MergeStep step) {
        if (step == MergeStep::DataWritten) {
            held();
            release();
        }
        // Zero lets the copy go on; an error number here would make it fail at this step.
        return 0;
    };
    return calls;
}

} // namespace

// Two windows of one program: the second copy into the directory writes nothing while
// the first is under way, and the first ends as if alone.
TEST_F(MergeCopyTest, ASecondCopyWhileTheFirstWritesIsRefused) {
    makeFile(m_dir / "merge/src/a.c", "merged");
    std::promise<void> held;
    std::promise<void> release;
    // The callback goes into a std::function, which must be copyable; a plain future is not, a
    // shared one is.
    std::shared_future<void> released = release.get_future().share();
    // The launch policy matters: a deferred call would not start before first.get(), and the wait
    // for held below would never end.
    std::future<platform::MergeResult> first = std::async(std::launch::async, [&] {
        return Copy("/src/a.c",
                    HoldAfterData([&held] { held.set_value(); }, [released] { released.wait(); }));
    });
    held.get_future().wait();
    const platform::MergeResult second = Copy("/src/a.c");
    EXPECT_EQ(second.outcome, MergeOutcome::TargetBusy);
    EXPECT_EQ(second.path, m_dir / "merge/src");
    EXPECT_EQ(readFile(m_dir / "merge/src/a.c"), "merged") << "nothing written by the second";
    release.set_value();
    EXPECT_EQ(first.get().outcome, MergeOutcome::Copied);
    EXPECT_EQ(TrashFiles(), "/a.c = merged\n") << "one backup, of the first copy";
    EXPECT_EQ(Copy("/src/a.c").outcome, MergeOutcome::Copied) << "the lock ended with the copy";
}

// Two processes: the lock is the system's, not the program's.
TEST_F(MergeCopyTest, ACopyInAnotherProcessHoldsTheDirectory) {
    // Copy is called without createLevels, so the directory is made beforehand. It stays empty, so
    // this test needs no backup.
    makeDir(m_dir / "merge/src");
    int held[2];
    int release[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        const platform::MergeResult result =
            Copy("/src/a.c", HoldAfterData([&held] { (void)!::write(held[1], "h", 1); },
                                           [&release] {
                                               char byte;
                                               (void)!::read(release[0], &byte, 1);
                                           }));
        ::_exit(result.outcome == MergeOutcome::Copied ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    char byte;
    // Returns once the child is blocked with its data written, so the copy on the next line surely
    // meets a running one.
    ASSERT_EQ(::read(held[0], &byte, 1), 1);
    EXPECT_EQ(Copy("/src/a.c").outcome, MergeOutcome::TargetBusy);
    ASSERT_EQ(::write(release[1], "r", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ExpectCopied(m_dir / "merge/src/a.c");
    for (int fd : {held[0], held[1], release[0], release[1]}) {
        ::close(fd);
    }
}

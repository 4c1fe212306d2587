#include "platform/BatchMergeCopy.h"
#include "tests/platform/MergeFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>

using namespace platform;

namespace {

class BatchMergeCopyTest : public ::testing::Test {
protected:
    BatchMergeCopyTest() {
        makeFile(m_temp / "new/a.c", "a new\n");
        makeFile(m_temp / "new/sub/c.c", "c new\n");
        makeFile(m_temp / "merge/a.c", "a mine\n");
    }

    std::vector<BatchFile> Files() const {
        return {{m_temp / "new/a.c", "/a.c"},
                {m_temp / "new/b.c", "/b.c"}, // gone since the run
                {m_temp / "new/sub/c.c", "/sub/c.c"}};
    }

    TempDir m_temp;
};

} // namespace

// A file that fails in the middle is reported with its reason, and the files after it are
// copied all the same, their levels made.
TEST_F(BatchMergeCopyTest, AFailingFileInTheMiddleLeavesTheOthersCopied) {
    BatchMergeCopy batch(Files(), m_temp / "merge");
    const std::vector<BatchFileResult> results = batch.Finish();
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].result.outcome, MergeOutcome::Copied);
    EXPECT_EQ(results[1].relPath, "/b.c");
    EXPECT_EQ(results[1].result.outcome, MergeOutcome::SourceUnreadable);
    EXPECT_EQ(results[1].result.error, ENOENT);
    EXPECT_EQ(results[2].result.outcome, MergeOutcome::Copied);
    EXPECT_EQ(readFile(m_temp / "merge/a.c"), "a new\n");
    EXPECT_EQ(readFile(m_temp / "merge/sub/c.c"), "c new\n");
    EXPECT_FALSE(std::filesystem::exists(m_temp / "merge/b.c"));
}

// Stop during a file lets that file finish whole and tries no other.
TEST_F(BatchMergeCopyTest, StopTakesEffectBetweenTwoFiles) {
    // The batch's thread may reach the first file before the batch is known here.
    std::promise<BatchMergeCopy*> made;
    std::shared_future<BatchMergeCopy*> running = made.get_future().share();
    MergeCopyCalls calls;
    calls.atStep = [running](MergeStep step) {
        if (step == MergeStep::DataWritten) {
            running.get()->RequestStop();
        }
        return 0;
    };
    std::vector<BatchFile> files = Files();
    files.erase(files.begin() + 1);
    BatchMergeCopy batch(files, m_temp / "merge", calls);
    made.set_value(&batch);
    const std::vector<BatchFileResult> results = batch.Finish();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].result.outcome, MergeOutcome::Copied);
    EXPECT_EQ(readFile(m_temp / "merge/a.c"), "a new\n");
    EXPECT_FALSE(std::filesystem::exists(m_temp / "merge/sub/c.c"));
}

// A batch killed (SIGKILL, nothing of it runs after) in the middle of its second file, at
// its steps from the held directory to the complete temporary file: the file before it is
// new, that file and the one after are as they were, and nothing half-written stands
// anywhere in the merge tree.
TEST_F(BatchMergeCopyTest, AKillInTheMiddleLeavesEveryFileWhole) {
    makeFile(m_temp / "new/d.c", "d new\n");
    const std::vector<BatchFile> files = {{m_temp / "new/a.c", "/a.c"},
                                          {m_temp / "new/d.c", "/d.c"},
                                          {m_temp / "new/sub/c.c", "/sub/c.c"}};
    for (const MergeStep killedAt :
         {MergeStep::DirectoryHeld, MergeStep::DataWritten, MergeStep::BeforeRename}) {
        SCOPED_TRACE(static_cast<int>(killedAt));
        std::filesystem::remove_all(m_temp / "merge");
        makeFile(m_temp / "merge/a.c", "a mine\n");
        makeFile(m_temp / "merge/d.c", "d mine\n");
        int seen = 0;
        ASSERT_TRUE(KillAtStep([&](MergeStep step) { return step == killedAt && ++seen == 2; },
                               [&](const MergeCopyCalls& calls) {
                                   BatchMergeCopy(files, m_temp / "merge", calls).Finish();
                               }))
            << "the child ended before the second file";
        EXPECT_EQ(Tree(m_temp / "merge"), "/a.c = a new\n\n/d.c = d mine\n\n");
    }
    // The next batch finds nothing in its way.
    BatchMergeCopy again(files, m_temp / "merge");
    again.Finish();
    EXPECT_EQ(Tree(m_temp / "merge"),
              "/a.c = a new\n\n/d.c = d new\n\n/sub\n/sub/c.c = c new\n\n");
}

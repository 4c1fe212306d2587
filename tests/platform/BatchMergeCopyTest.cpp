#include "platform/BatchMergeCopy.h"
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

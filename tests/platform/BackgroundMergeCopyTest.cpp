#include "platform/BackgroundMergeCopy.h"
#include "tests/platform/MergeFixture.h"

#include <future>
#include <thread>

namespace {

using platform::BackgroundMergeCopy;
using platform::MergeOutcome;

// A merge file that no trash can take, so that the copy asks.
class BackgroundMergeCopyTest : public MergeCopyTest {
protected:
    BackgroundMergeCopyTest() {
        makeFile(m_dir / "blocked", "a file where the home trash would go");
        UseDataHome(m_dir / "blocked");
        makeFile(m_dir / "merge/src/a.c", "merged text");
    }
    std::unique_ptr<BackgroundMergeCopy> Start(BackgroundMergeCopy::Ask ask) {
        return std::make_unique<BackgroundMergeCopy>(
            [this](const platform::MergeCopyCalls& calls) {
                return platform::CopyToMerge(m_dir / "new/src/a.c", m_dir / "merge", "/src/a.c",
                                             false, calls);
            },
            platform::MergeCopyCalls{}, std::move(ask));
    }
};

// The question goes to the caller, which answers from a thread of its own.
TEST_F(BackgroundMergeCopyTest, TheAnswerComesFromAnotherThread) {
    for (const bool replace : {false, true}) {
        std::promise<int> asked;
        std::unique_ptr<BackgroundMergeCopy> copy =
            Start([&](int reason) { asked.set_value(reason); });
        EXPECT_EQ(asked.get_future().get(), ENOTDIR);
        std::promise<void> ended;
        copy->OnFinished([&] { ended.set_value(); });
        std::thread answerer([&] { copy->Answer(replace); });
        ended.get_future().wait();
        answerer.join();
        const platform::MergeResult result = copy->Finish();
        EXPECT_EQ(result.outcome, replace ? MergeOutcome::Copied : MergeOutcome::Declined);
        EXPECT_EQ(readFile(m_dir / "merge/src/a.c"), replace ? "new text" : "merged text");
    }
}

// A window that stops serving (a quit) never answers: the copy keeps the merge file
// and ends, and whoever waits for it is not left waiting.
TEST_F(BackgroundMergeCopyTest, AnUnansweredQuestionKeepsTheMergeFile) {
    std::promise<void> asked;
    std::unique_ptr<BackgroundMergeCopy> copy = Start([&](int) { asked.set_value(); });
    asked.get_future().wait();
    EXPECT_EQ(copy->Finish().outcome, MergeOutcome::Declined);
    EXPECT_EQ(Tree(m_dir / "merge"), "/src\n/src/a.c = merged text\n");
    bool calledAtOnce = false;
    copy->OnFinished([&] { calledAtOnce = true; });
    EXPECT_TRUE(calledAtOnce) << "a copy that has ended calls back at once";
}

} // namespace

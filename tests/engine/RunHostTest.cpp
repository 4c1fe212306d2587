/*
 * Runs whole comparisons over a small pair of real directory trees and checks what the host is
 * told, in which order, and how the run ends. The fixture builds the trees and the request anew
 * for each test, and a recording host collects the reports. A test steers a run from inside the
 * status callback, either by setting the abort flag or by answering false, and these two ways must
 * lead to different outcomes.
 */
#include "engine/DirInput.h"
#include "tests/engine/RecordingHost.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

using Paths = std::vector<std::string>;

class RunHostTest : public testing::Test {
protected:
    void SetUp() override {
        // One file and at most one subdirectory per directory, so the order is fixed.
        makeFile(m_dir / "new/a.c", "1");
        makeFile(m_dir / "new/sub/b.c", "b");
        // Both a.c files are one byte long, so only their contents tell them apart.
        makeFile(m_dir / "old/a.c", "2");
        m_request = {{m_dir / "new", m_dir / "old"}, {"*"}};
    }

    TempDir m_dir;
    RunRequest m_request;
    RecordingHost m_host;
};

TEST_F(RunHostTest, RunsThePassesInOrderWithTheirProgress) {
    // A Stop left over from before must not end the new run: RunComparison clears the flag, as the
    // last check shows.
    m_host.m_abort = true;
    const RunResult result = RunComparison(m_request, m_host);
    EXPECT_EQ(m_host.m_statuses, std::vector<Progress>({
                                     {RunPass::Starting, ""},
                                     {RunPass::Scan, m_request.Root(Side::New)},
                                     {RunPass::Scan, m_request.Root(Side::New) + "/sub"},
                                     {RunPass::Scan, m_request.Root(Side::Old)},
                                     {RunPass::NewAndChanged, "/a.c"},
                                     {RunPass::NewAndChanged, "/sub/b.c"},
                                     {RunPass::Deleted, "/a.c"},
                                 }));
    EXPECT_EQ(result.outcome, RunOutcome::Completed);
    EXPECT_EQ(result.roots, m_request.roots);
    EXPECT_EQ(result.changed, Paths({"/a.c"}));
    EXPECT_EQ(result.added, Paths({"/sub/b.c"}));
    EXPECT_TRUE(result.deleted.empty());
    EXPECT_FALSE(m_host.m_abort);
}

TEST_F(RunHostTest, StopDuringTheNewScanEndsTheRunWithoutResults) {
    // The callback still answers true, so the abort flag alone ends the run.
    m_host.m_onStatus = [this](const Progress& progress) {
        if (progress.pass == RunPass::Scan) {
            m_host.m_abort = true;
        }
        return true;
    };
    const RunResult result = RunComparison(m_request, m_host);
    // The old tree is never searched, the passes open nothing and report nothing.
    EXPECT_EQ(m_host.m_statuses,
              std::vector<Progress>(
                  {{RunPass::Starting, ""}, {RunPass::Scan, m_request.Root(Side::New)}}));
    EXPECT_TRUE(result.NoEntries());
    EXPECT_EQ(result.outcome, RunOutcome::Stopped);
}

TEST_F(RunHostTest, QuitRequestWindsTheRunDownWithoutSettingStop) {
    bool quitting = false;
    m_host.m_onStatus = [&quitting](const Progress& progress) {
        // Once set, the flag stays set, so every later report is refused too.
        quitting = quitting || progress.pass == RunPass::NewAndChanged;
        return !quitting;
    };
    const RunResult result = RunComparison(m_request, m_host);
    // Pass 2 ends at its first file; Pass 3 asks once more, gets no, and ends too.
    ASSERT_EQ(m_host.m_statuses.size(), 6u);
    // Indexes 0 to 3 hold the starting report and the three scanned directories. The refusal at
    // index 4 comes before a.c is recorded, so the result stays empty although the file differs.
    EXPECT_EQ(m_host.m_statuses[4], (Progress{RunPass::NewAndChanged, "/a.c"}));
    EXPECT_EQ(m_host.m_statuses[5], (Progress{RunPass::Deleted, "/a.c"}));
    EXPECT_TRUE(result.NoEntries());
    EXPECT_EQ(result.outcome, RunOutcome::Interrupted);
    EXPECT_FALSE(m_host.m_abort);
}

TEST_F(RunHostTest, PrepareRootsNormalisesAndChecks) {
    RunRequest request;
    const std::string newRoot = m_dir / "new";
    // The blank, the slash and the tab are trimmed before the comparison, so both spellings name
    // one directory.
    EXPECT_EQ(PrepareRoots({" " + newRoot + "/", newRoot + "\t"}, request),
              RootRefusal::SameDirectories);
    EXPECT_EQ(request.Root(Side::Old), newRoot);

    // A refused request is still filled in: the good root is kept and the one that is a file
    // becomes empty.
    EXPECT_EQ(PrepareRoots({newRoot, m_dir / "old/a.c"}, request), RootRefusal::NoDirectory);
    EXPECT_EQ(request.Root(Side::New), newRoot);
    EXPECT_EQ(request.Root(Side::Old), "");

    EXPECT_EQ(PrepareRoots({newRoot, m_dir / "old"}, request), std::nullopt);
    EXPECT_EQ(request.Root(Side::Old), m_dir / "old");
}

TEST(SetStatusTest, NotesAQuitAnswer) {
    RecordingHost host;
    EXPECT_TRUE(SetStatus(host, {RunPass::Scan, "/a"}));
    EXPECT_FALSE(host.m_quitSeen);
    host.m_onStatus = [](const Progress&) { return false; };
    EXPECT_FALSE(SetStatus(host, {}));
    EXPECT_TRUE(host.m_quitSeen);
}

} // namespace

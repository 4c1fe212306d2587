#include "engine/RunHost.h"
#include "tests/engine/RecordingHost.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

using namespace engine;

namespace {

// Write-only for root as well: it opens for reading, and its read fails.
constexpr const char* kWriteOnly = "/sys/bus/cpu/uevent";

using Bytes = std::optional<std::string>;
constexpr std::nullopt_t kAbsent = std::nullopt;

struct Case {
    const char* path;
    Bytes newBytes, oldBytes, mergeBytes;
    ResultKind kind;
    MergeState state;
};

// Every state for each kind of entry, as the merge tree holds its file.
const Case kCases[] = {
    {"/changed-untouched", "new", "old", "old", ResultKind::Changed, MergeState::Untouched},
    {"/changed-taken", "new", "old", "new", ResultKind::Changed, MergeState::Taken},
    {"/changed-both", "new", "old", "mine", ResultKind::Changed, MergeState::Both},
    {"/changed-missing", "new", "old", kAbsent, ResultKind::Changed, MergeState::Missing},
    {"/sub/\xff-taken", "new", "o", "new", ResultKind::Changed, MergeState::Taken},
    {"/added-taken", "new", kAbsent, "new", ResultKind::Added, MergeState::Taken},
    {"/added-both", "new", kAbsent, "mine", ResultKind::Added, MergeState::Both},
    {"/added-missing", "new", kAbsent, kAbsent, ResultKind::Added, MergeState::Missing},
    {"/deleted-untouched", kAbsent, "old", "old", ResultKind::Deleted, MergeState::Untouched},
    {"/deleted-taken", kAbsent, "old", kAbsent, ResultKind::Deleted, MergeState::Taken},
    {"/deleted-both", kAbsent, "old", "mine", ResultKind::Deleted, MergeState::Both},
    {"/same", "same", "same", "mine", ResultKind::Changed, MergeState::None},
};

class MergeStatesTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* side : {"/new", "/old", "/merge"}) {
            makeDir(m_dir / side);
        }
    }
    void Put(const char* side, const std::string& path, const Bytes& bytes) {
        if (bytes) {
            makeFile(m_dir / (side + path), *bytes);
        }
    }
    RunRequest Request(unsigned jobs) const {
        return {{m_dir / "new", m_dir / "old", m_dir / "merge"}, {"*"}, jobs};
    }
    // The merge state of path in the result, or nothing when it is not listed.
    static std::optional<MergeFact> FactOf(const RunResult& result, ResultKind kind,
                                           const std::string& path) {
        const std::vector<std::string>& paths = result.Paths(kind);
        for (size_t i = 0; i < paths.size(); ++i) {
            if (paths[i] == path) {
                return result.MergeOf(kind, i);
            }
        }
        return std::nullopt;
    }

    TempDir m_dir;
    RecordingHost m_host;
};

TEST_F(MergeStatesTest, EachListedFileHasTheStateOfItsMergeFile) {
    for (const Case& c : kCases) {
        Put("/new", c.path, c.newBytes);
        Put("/old", c.path, c.oldBytes);
        Put("/merge", c.path, c.mergeBytes);
    }
    for (unsigned jobs : {1u, 4u}) {
        const RunResult result = RunComparison(Request(jobs), m_host);
        ASSERT_EQ(result.Root(Side::Merge), m_dir / "merge");
        for (const Case& c : kCases) {
            const std::optional<MergeFact> fact = FactOf(result, c.kind, c.path);
            if (c.state == MergeState::None) {
                EXPECT_FALSE(fact) << c.path;
                continue;
            }
            ASSERT_TRUE(fact) << c.path << " " << jobs;
            EXPECT_EQ(fact->state, c.state) << c.path << " " << jobs;
        }
        for (ResultKind kind : kResultKinds) {
            EXPECT_EQ(result.MergeFacts(kind).size(), result.Paths(kind).size());
        }
        EXPECT_TRUE(m_host.m_trouble.empty());
    }
}

// What is no file in the merge tree is no merge file, as in the two trees; what cannot be
// read is unreadable with its reason, noted as the other trees' troubles are.
TEST_F(MergeStatesTest, OddMergeEntriesAreAbsentOrUnreadable) {
    for (const char* path : {"/fifo", "/dir", "/dangling", "/unreadable"}) {
        Put("/new", path, "new");
        Put("/old", path, "old");
    }
    ASSERT_EQ(::mkfifo((m_dir / "merge/fifo").c_str(), 0600), 0);
    makeDir(m_dir / "merge/dir");
    ASSERT_EQ(::symlink("nowhere", (m_dir / "merge/dangling").c_str()), 0);
    ASSERT_EQ(::symlink(kWriteOnly, (m_dir / "merge/unreadable").c_str()), 0);
    for (unsigned jobs : {1u, 4u}) {
        m_host.m_trouble.clear();
        const RunResult result = RunComparison(Request(jobs), m_host);
        EXPECT_EQ(result.outcome, RunOutcome::Completed);
        for (const char* path : {"/fifo", "/dir", "/dangling"}) {
            EXPECT_EQ(FactOf(result, ResultKind::Changed, path), MergeFact{MergeState::Missing})
                << path;
        }
        const std::optional<MergeFact> unreadable =
            FactOf(result, ResultKind::Changed, "/unreadable");
        ASSERT_TRUE(unreadable);
        EXPECT_EQ(unreadable->state, MergeState::Unreadable);
        EXPECT_NE(unreadable->error, 0);
        ASSERT_EQ(m_host.m_trouble.size(), 1u);
        EXPECT_EQ(m_host.m_trouble[0].rfind(m_dir / "merge/unreadable: ", 0), 0u)
            << m_host.m_trouble[0];
    }
}

// An entry the two trees could not settle has no merge state; with line ends ignored, a
// merge file that differs from the old one only in them is untouched.
TEST_F(MergeStatesTest, UnreadableEntriesHaveNoStateAndLineEndsCountAsTheRunSays) {
    Put("/new", "/text", "a\nb\n");
    Put("/old", "/text", "a\nc\n");
    Put("/merge", "/text", "a\r\nc\r\n");
    Put("/old", "/locked", "old");
    Put("/merge", "/locked", "old");
    ASSERT_EQ(::symlink(kWriteOnly, (m_dir / "new/locked").c_str()), 0);
    RunRequest request = Request(2);
    EXPECT_EQ(FactOf(RunComparison(request, m_host), ResultKind::Changed, "/text"),
              MergeFact{MergeState::Both});
    request.ignoreLineEnds = true;
    const RunResult result = RunComparison(request, m_host);
    EXPECT_EQ(FactOf(result, ResultKind::Changed, "/text"), MergeFact{MergeState::Untouched});
    EXPECT_EQ(FactOf(result, ResultKind::Unreadable, "/locked"), MergeFact{});
}

// Under the line options a merge file is untouched or taken when its lines differ from
// the old or the new file's only in what they leave out, whatever its size.
TEST_F(MergeStatesTest, MergeStatesFollowTheLineOptions) {
    const Case cases[] = {
        {"/untouched", "a b\nX\n", "a b\nY\n", "a  b\nY\n", ResultKind::Changed,
         MergeState::Untouched},
        {"/taken", "a b\nX\n", "a b\nY\n", "a\tb \nX\n", ResultKind::Changed,
         MergeState::Taken},
        {"/both", "a b\nX\n", "a b\nY\n", "a b\nZ\n", ResultKind::Changed, MergeState::Both},
        {"/added-taken", "new\n", kAbsent, " new\n", ResultKind::Added, MergeState::Taken},
        {"/deleted-untouched", kAbsent, "old\n", "old \n", ResultKind::Deleted,
         MergeState::Untouched},
    };
    for (const Case& c : cases) {
        Put("/new", c.path, c.newBytes);
        Put("/old", c.path, c.oldBytes);
        Put("/merge", c.path, c.mergeBytes);
    }
    RunRequest request = Request(2);
    request.lineOptions.ignoreAllSpace = true;
    const RunResult result = RunComparison(request, m_host);
    for (const Case& c : cases) {
        EXPECT_EQ(FactOf(result, c.kind, c.path), MergeFact{c.state}) << c.path;
    }
    EXPECT_EQ(FactOf(RunComparison(Request(2), m_host), ResultKind::Changed, "/untouched"),
              MergeFact{MergeState::Both});
}

// A stop while a merge file is compared ends the run as any stop does.
TEST_F(MergeStatesTest, StopWhileAMergeFileIsReadEndsTheRun) {
    const std::string big(4 << 20, 'x');
    Put("/new", "/big", big + "new");
    Put("/old", "/big", big + "old");
    Put("/merge", "/big", big + "old");
    size_t served = 0;
    m_host.m_onServe = [&] {
        // The new and old files take a few blocks; the merge file's read is stopped.
        if (++served == 100) {
            m_host.m_abort = true;
        }
        return true;
    };
    const RunResult result = RunComparison(Request(1), m_host);
    EXPECT_EQ(result.outcome, RunOutcome::Stopped);
    EXPECT_TRUE(result.changed.empty());
}

} // namespace

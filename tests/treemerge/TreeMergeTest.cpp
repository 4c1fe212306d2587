/*
 * Runs the tree merge on real folders and checks the merge tree, the trash and the reported
 * actions. Each test fills new, old and merge, takes a RunResult from a comparison, and hands it
 * to MergeTree or BackgroundTreeMerge. The RunResult describes the disk as the comparison found
 * it, so tests change files between the two steps, or from a callback during the merge, to see how
 * stale findings are handled. The trash is found through XDG_DATA_HOME, which the fixture points
 * into its own temporary directory.
 */
#include "engine/RunHost.h"
#include "treemerge/BackgroundTreeMerge.h"
#include "treemerge/TreeMerge.h"
#include "tests/support/TempDir.h"
#include "tests/treemerge/FileTree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <future>
#include <memory>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

using namespace engine;
using namespace treemerge;

namespace {

namespace fs = std::filesystem;

using Bytes = std::optional<std::string>;
constexpr std::nullopt_t kAbsent = std::nullopt;

class QuietHost : public RunHost {
public:
    bool ShowStatus(const Progress&) override { return true; }
};

// Goes on to the end; afterEach, when set, runs once each file is done.
class FollowingHost : public TreeMergeHost {
public:
    // Reads a member so that m_afterEach can stop a merge that is already under way.
    bool KeepGoing() override { return m_keepGoing; }
    void Done(size_t done, size_t, const EntryResult& entry) override {
        if (m_afterEach) {
            m_afterEach(done, entry);
        }
    }
    bool m_keepGoing = true;
    std::function<void(size_t, const EntryResult&)> m_afterEach;
};

struct Case {
    const char* path;
    Bytes newBytes, oldBytes, mergeBytes;
    EntryAction action;
    Bytes after;    // the merge file afterwards
    Bytes trashed;  // what went to the trash
};

// One of every way a listed file is met, and what the tree merge makes of it.
const Case kCases[] = {
    {"/untouched", "new\n", "old\n", "old\n", EntryAction::Copied, "new\n", "old\n"},
    {"/deep/er/missing", "n\n", "o\n", kAbsent, EntryAction::Copied, "n\n", kAbsent},
    {"/added", "a\n", kAbsent, kAbsent, EntryAction::Copied, "a\n", kAbsent},
    {"/both", "1\nX\n3\n4\n5\n", "1\n2\n3\n4\n5\n", "1\n2\n3\n4\nY\n", EntryAction::Merged,
     "1\nX\n3\n4\nY\n", "1\n2\n3\n4\nY\n"},
    {"/both-same-change", "1\nX\n3\n", "1\n2\n3\n", "0\n1\nX\n3\n", EntryAction::Merged,
     "0\n1\nX\n3\n", kAbsent},
    {"/conflict", "1\n", "2\n", "3\n", EntryAction::Conflict, "3\n", kAbsent},
    {"/added-both", "a\n", kAbsent, "b\n", EntryAction::Conflict, "b\n", kAbsent},
    {"/binary", std::string("b\0", 2), std::string("a\0", 2), std::string("c\0", 2),
     EntryAction::Left, std::string("c\0", 2), kAbsent},
    {"/taken", "n\n", "o\n", "n\n", EntryAction::AlreadyNew, "n\n", kAbsent},
    {"/gone", kAbsent, "d\n", "d\n", EntryAction::Trashed, kAbsent, "d\n"},
    {"/gone-edited", kAbsent, "d\n", "e\n", EntryAction::Left, "e\n", kAbsent},
};

class TreeMergeTest : public testing::Test {
protected:
    // Sends the trash to data/Trash/files below m_dir instead of the trash of whoever runs the
    // tests. The three roots are made here so that they exist even where a test puts no file.
    void SetUp() override {
        ::setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
        for (const char* side : {"/new", "/old", "/merge"}) {
            makeDir(m_dir / side);
        }
    }
    // The environment belongs to the whole process: left set, the variable would point later tests
    // at a removed directory.
    void TearDown() override { ::unsetenv("XDG_DATA_HOME"); }

    // Both side and path begin with a slash, so "/new" and "/added" give "/new/added" below m_dir;
    // the doubled slash after m_dir counts as one. Absent bytes make no file.
    void Put(const char* side, const std::string& path, const Bytes& bytes) {
        if (bytes) {
            makeFile(m_dir / (side + path), *bytes);
        }
    }
    void PutCases() {
        for (const Case& c : kCases) {
            Put("/new", c.path, c.newBytes);
            Put("/old", c.path, c.oldBytes);
            Put("/merge", c.path, c.mergeBytes);
        }
    }
    // Compares the folders afresh on each call; a result taken earlier does not follow later
    // changes on the disk.
    RunResult Run() const {
        QuietHost host;
        return RunComparison({{m_dir / "new", m_dir / "old", m_dir / "merge"}, {"*"}, 1}, host);
    }
    // Uses m_host, so a test that needs a callback sets m_afterEach before calling this.
    TreeMergeResult Merge(const RunResult& run, bool dryRun = false) {
        return MergeTree(run, dryRun, m_host);
    }
    std::map<std::string, std::string> Trash() const { return Tree(m_dir / "data/Trash/files"); }
    // Keyed by path, so comparing two of these ignores the order of the entries, and a path listed
    // twice would show only in entries.size().
    static std::map<std::string, EntryAction> Actions(const TreeMergeResult& result) {
        std::map<std::string, EntryAction> actions;
        for (const EntryResult& entry : result.entries) {
            actions[entry.relPath] = entry.action;
        }
        return actions;
    }

    TempDir m_dir;
    FollowingHost m_host;
};

TEST_F(TreeMergeTest, EachFileIsCopiedMergedTrashedOrLeftByItsState) {
    PutCases();
    const RunResult run = Run();
    const auto before = Tree(m_dir / "merge");
    const TreeMergeResult dry = Merge(run, true);
    EXPECT_EQ(Tree(m_dir / "merge"), before) << "a dry run writes nothing";
    EXPECT_TRUE(Trash().empty());
    // The same run serves again, since the dry run has left the disk as the comparison saw it.
    const TreeMergeResult done = Merge(run);
    EXPECT_EQ(Actions(dry), Actions(done)) << "a dry run tells what the merge does";
    ASSERT_EQ(done.entries.size(), std::size(kCases));
    std::map<std::string, std::string> trash = Trash();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Actions(done)[c.path], c.action);
        const std::string mergePath = m_dir / (std::string("/merge") + c.path);
        EXPECT_EQ(fs::exists(mergePath) ? Bytes(readFile(mergePath)) : kAbsent, c.after);
        // The trash holds files by their last name alone: "/deep/er/missing" would be looked up as
        // "/missing". The cases therefore need last names that differ from one another.
        const std::string name = fs::path(c.path).filename();
        EXPECT_EQ(trash.count("/" + name) ? Bytes(trash["/" + name]) : kAbsent, c.trashed);
    }
    const ActionCounts counts = done.Counts();
    // The three are "/untouched", "/deep/er/missing" and "/added"; the two conflicts are
    // "/conflict" and "/added-both".
    EXPECT_EQ(counts.copied, 3u);
    EXPECT_EQ(counts.conflicts, 2u);
    EXPECT_FALSE(counts.AllMerged());
    // Merged again, the tree holds the release: the files both changed merge to what they
    // hold now, and nothing more is written.
    const TreeMergeResult again = Merge(Run());
    EXPECT_EQ(again.Counts().copied + again.Counts().trashed, 0u);
    EXPECT_EQ(again.Counts().merged, 2u);
    // Merging "/both" again gives the bytes already there, so no second copy of it goes to the
    // trash.
    EXPECT_EQ(Trash(), trash);
}

// What the comparison found no longer stands when the merge comes: those files keep what
// the user put there since.
TEST_F(TreeMergeTest, AMergeFileChangedSinceTheComparisonIsKept) {
    Put("/new", "/edited", "new\n");
    Put("/old", "/edited", "old\n");
    Put("/merge", "/edited", "old\n");
    // Has no merge file when compared; one appears only before the merge.
    Put("/new", "/made", "new\n");
    Put("/old", "/made", "old\n");
    // Not in new, so the merge would have trashed it had it stayed "old\n".
    Put("/old", "/gone", "old\n");
    Put("/merge", "/gone", "old\n");
    const RunResult run = Run();
    // These writes must come after Run, or the comparison would already know of them.
    makeFile(m_dir / "merge/edited", "mine\n");
    makeFile(m_dir / "merge/made", "mine too\n");
    makeFile(m_dir / "merge/gone", "still mine\n");
    const TreeMergeResult done = Merge(run);
    for (const EntryResult& entry : done.entries) {
        SCOPED_TRACE(entry.relPath);
        EXPECT_EQ(entry.action, EntryAction::Failed);
        EXPECT_EQ(entry.failure.outcome, platform::MergeOutcome::TargetChanged);
    }
    EXPECT_EQ(Tree(m_dir / "merge"),
              (std::map<std::string, std::string>{
                  {"/edited", "mine\n"}, {"/made", "mine too\n"}, {"/gone", "still mine\n"}}));
    EXPECT_TRUE(Trash().empty());
}

// A folder of the merge tree swapped for a link to elsewhere while the merge goes on: no
// file is written, made or removed through it.
TEST_F(TreeMergeTest, ALinkSwappedInForAFolderLeadsNoWriteAway) {
    Put("/new", "/a", "new\n");
    Put("/old", "/a", "old\n");
    Put("/merge", "/a", "old\n");
    for (const char* name : {"/z/copy", "/z/gone"}) {
        // Of the files below "/z", copy is there to be overwritten, gone to be trashed, and made,
        // put further down, to be created: one for each way of changing the tree.
        Put("/new", name, std::string(name) == "/z/gone" ? kAbsent : Bytes("new\n"));
        Put("/old", name, "old\n");
        Put("/merge", name, "old\n");
        // The same bytes as in the merge tree, so a check of the content alone would not notice
        // the swap.
        Put("/elsewhere", name, "old\n");
    }
    Put("/new", "/z/made", "new\n");
    const RunResult run = Run();
    // The swap hangs on the first file being done, so that file must be the one outside "/z".
    ASSERT_EQ(run.changed.front(), "/a");
    m_host.m_afterEach = [&](size_t done, const EntryResult&) {
        if (done == 1) {
            fs::rename(m_dir / "merge/z", m_dir / "moved");
            fs::create_directory_symlink(m_dir / "elsewhere/z", m_dir / "merge/z");
        }
    };
    const auto elsewhere = Tree(m_dir / "elsewhere");
    // Taken under the name the folder has before the swap; its keys are relative, so they still
    // match once it is "moved".
    const auto moved = Tree(m_dir / "merge/z");
    const TreeMergeResult done = Merge(run);
    ASSERT_EQ(done.entries.size(), 4u);
    EXPECT_EQ(done.entries[0].action, EntryAction::Copied);
    for (size_t i = 1; i < done.entries.size(); ++i) {
        SCOPED_TRACE(done.entries[i].relPath);
        EXPECT_EQ(done.entries[i].action, EntryAction::Failed);
        // The failure comes from the link standing where a folder is expected, not from the bytes
        // behind it.
        EXPECT_EQ(done.entries[i].failure.outcome, platform::MergeOutcome::NotADirectory);
    }
    EXPECT_EQ(Tree(m_dir / "elsewhere"), elsewhere);
    EXPECT_EQ(Tree(m_dir / "moved"), moved);
}

// A stop ends the merge between two files: those done are new, the rest as they were.
TEST_F(TreeMergeTest, AStopLeavesEveryFileDoneOrNotDone) {
    for (const char* name : {"/1", "/2", "/3"}) {
        Put("/new", name, "new\n");
        Put("/old", name, "old\n");
        Put("/merge", name, "old\n");
    }
    const RunResult run = Run();
    // After the first file 1 < 2 lets the merge go on; after the second 2 < 2 is false, so the
    // third is not begun.
    m_host.m_afterEach = [&](size_t done, const EntryResult&) { m_host.m_keepGoing = done < 2; };
    const TreeMergeResult done = Merge(run);
    EXPECT_TRUE(done.stopped);
    ASSERT_EQ(done.entries.size(), 2u);
    const auto tree = Tree(m_dir / "merge");
    // The names come from the entries, so the test does not depend on which two files were done
    // first.
    EXPECT_EQ(tree.at(done.entries[0].relPath), "new\n");
    EXPECT_EQ(tree.at(done.entries[1].relPath), "new\n");
    EXPECT_EQ(std::count_if(tree.begin(), tree.end(), [](const auto& f) { return f.second == "old\n"; }), 1);
}

// On its own thread, as the window follows it: the progress of the files done, and a stop
// asked from another thread seen before the next file.
TEST_F(TreeMergeTest, OnAThreadOfItsOwnItReportsAndStops) {
    for (const char* name : {"/1", "/2", "/3"}) {
        Put("/new", name, "new\n");
        Put("/old", name, "old\n");
        Put("/merge", name, "old\n");
    }
    const RunResult run = Run();
    std::promise<BackgroundTreeMerge*> started;
    // The callback can run on the merge's thread before make_unique has returned, when merge is
    // not yet set. It takes the pointer from this future instead, waiting if it must.
    std::shared_future<BackgroundTreeMerge*> made = started.get_future().share();
    int seen = 0;
    auto merge = std::make_unique<BackgroundTreeMerge>(run, false, [&](const EntryResult&) {
        if (++seen == 2) {
            made.get()->RequestStop();
        }
    });
    // Must come before Finish: otherwise the second callback would wait for a pointer that never
    // arrives, and the merge would not end.
    started.set_value(merge.get());
    const TreeMergeResult done = merge->Finish();
    EXPECT_TRUE(done.stopped);
    EXPECT_EQ(done.entries.size(), 2u);
    const std::optional<TreeMergeProgress> progress = merge->TakeProgress();
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->done, 2u);
    // The total still counts the file that the stop left undone.
    EXPECT_EQ(progress->total, 3u);
    bool called = false;
    merge->OnFinished([&] { called = true; });
    EXPECT_TRUE(called) << "a merge that has ended calls back at once";
}

} // namespace

#include "engine/MergeCopyFrom.h"
#include "engine/RunHost.h"
#include "tests/support/TempDir.h"
#include "tests/treemerge/FileTree.h"
#include "treemerge/TreeMerge.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

using namespace engine;
using namespace treemerge;

namespace {

class QuietHost : public RunHost {
public:
    bool ShowStatus(const Progress&) override { return true; }
};

class GoingOnHost : public TreeMergeHost {
public:
    bool KeepGoing() override { return true; }
};

struct Case {
    const char* path;
    std::optional<std::string> newBytes, oldBytes, mergeBytes;
};
constexpr std::nullopt_t kAbsent = std::nullopt;

// A file for each thing the tree merge does.
const Case kCases[] = {
    {"untouched", "new\n", "old\n", "old\n"},
    {"deep/er/missing", "n\n", "o\n", kAbsent},
    {"added", "a\n", kAbsent, kAbsent},
    {"both", "1\nX\n3\n4\n5\n", "1\n2\n3\n4\n5\n", "1\n2\n3\n4\nY\n"},
    {"added-taken", "a\nb\n", kAbsent, "a\nb\n"},
    {"conflict", "1\n", "2\n", "3\n"},
    {"taken", "n\n", "o\n", "n\n"},
    {"gone", kAbsent, "d\n", "d\n"},
    {"gone-edited", kAbsent, "d\n", "e\n"},
    {"bin/run", "#!/bin/sh\nnew\n", "#!/bin/sh\nold\n", "#!/bin/sh\nold\n"},
};

// Two releases in their top folder, each packed by tar and by zip, and two copies of the
// user's merge tree: one for the merge from the folders, one for the merge from the
// archives, each with a trash of its own.
class ArchiveTreeMergeTest : public testing::Test {
protected:
    void SetUp() override {
        for (const Case& c : kCases) {
            Put("new/p/", c.path, c.newBytes);
            Put("old/p/", c.path, c.oldBytes);
            Put("from-folders/", c.path, c.mergeBytes);
            Put("from-archives/", c.path, c.mergeBytes);
        }
        ::chmod((m_dir / "new/p/bin/run").c_str(), 0755);
        const struct timespec times[2] = {{1500000000, 0}, {1500000000, 0}};
        ::utimensat(AT_FDCWD, (m_dir / "new/p/bin/run").c_str(), times, 0);
        const std::string dir = m_dir.Path();
        for (const char* side : {"new", "old"}) {
            const std::string pack = "cd '" + dir + "/" + side + "' && tar -czf ../" + side +
                                     ".tgz p && zip -qry ../" + side + ".zip p";
            EXPECT_EQ(std::system(pack.c_str()), 0);
        }
    }
    void TearDown() override { ::unsetenv("XDG_DATA_HOME"); }

    void Put(const std::string& side, const std::string& path,
             const std::optional<std::string>& bytes) {
        if (bytes) {
            makeFile(m_dir / (side + path), *bytes);
        }
    }
    // The run of the roots with the merge tree, then the tree merge, its trash in
    // merge + "-data".
    TreeMergeResult Merge(const std::string& newRoot, const std::string& oldRoot,
                          const std::string& merge) {
        ::setenv("XDG_DATA_HOME", (m_dir / (merge + "-data")).c_str(), 1);
        QuietHost host;
        const RunResult run =
            RunComparison({{newRoot, oldRoot, m_dir / merge}, {"*"}, 1}, host);
        EXPECT_EQ(run.outcome, RunOutcome::Completed);
        GoingOnHost merging;
        return MergeTree(run, false, merging);
    }

    TempDir m_dir;
};

void ExpectSameActions(const TreeMergeResult& got, const TreeMergeResult& folders) {
    ASSERT_EQ(got.entries.size(), folders.entries.size());
    for (size_t i = 0; i < got.entries.size(); ++i) {
        const EntryResult& entry = got.entries[i];
        EXPECT_EQ(entry.relPath, folders.entries[i].relPath);
        EXPECT_EQ(entry.action, folders.entries[i].action) << entry.relPath;
        EXPECT_EQ(entry.left, folders.entries[i].left) << entry.relPath;
    }
}

// The tree merge from two archives (tar and zip, either way round, or one against a
// folder) leaves the merge tree and the trash as the merge from the unpacked folders does,
// with the copied members' modes and times.
TEST_F(ArchiveTreeMergeTest, ArchivesMergeAsTheirUnpackedFoldersDo) {
    const TreeMergeResult folders = Merge(m_dir / "new/p", m_dir / "old/p", "from-folders");
    const ActionCounts counts = folders.Counts();
    ASSERT_EQ(counts.copied, 4u);
    ASSERT_EQ(counts.merged, 1u);
    ASSERT_EQ(counts.alreadyNew, 2u);
    ASSERT_EQ(counts.trashed, 1u);
    ASSERT_EQ(counts.conflicts, 1u);
    const auto merged = Tree(m_dir / "from-folders");
    const auto trashed = Tree(m_dir / "from-folders-data/Trash/files");
    struct stat folderRun {};
    ASSERT_EQ(::stat((m_dir / "from-folders/bin/run").c_str(), &folderRun), 0);
    ASSERT_EQ(folderRun.st_mode & 0777, 0755u);
    const std::pair<std::string, std::string> pairs[] = {
        {"new.tgz", "old.zip"}, {"new.zip", "old.tgz"}, {"new.tgz", "old/p"}, {"new/p", "old.zip"}};
    int round = 0;
    for (const auto& [newRoot, oldRoot] : pairs) {
        SCOPED_TRACE(newRoot + " " + oldRoot);
        const std::string merge = "from-archives" + std::to_string(round++);
        std::filesystem::copy(m_dir / "from-archives", m_dir / merge,
                              std::filesystem::copy_options::recursive);
        ExpectSameActions(Merge(m_dir / newRoot, m_dir / oldRoot, merge), folders);
        EXPECT_EQ(Tree(m_dir / merge), merged);
        EXPECT_EQ(Tree(m_dir / (merge + "-data/Trash/files")), trashed);
        struct stat run {};
        ASSERT_EQ(::stat((m_dir / (merge + "/bin/run")).c_str(), &run), 0);
        EXPECT_EQ(run.st_mode & 0777, 0755u);
        EXPECT_EQ(run.st_mtim.tv_sec, folderRun.st_mtim.tv_sec);
    }
}

// An archive rewritten during the merge is read no more: its members might stand
// elsewhere in it now. What is still to be copied or merged out of it fails as changed.
TEST_F(ArchiveTreeMergeTest, AnArchiveChangedDuringTheMergeIsNotReadAgain) {
    ::setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
    QuietHost host;
    const RunResult run = RunComparison(
        {{m_dir / "new.tgz", m_dir / "old.tgz", m_dir / "from-archives"}, {"*"}, 1}, host);
    class RewritingHost : public TreeMergeHost {
    public:
        explicit RewritingHost(std::string dir) : m_dir(std::move(dir)) {}
        bool KeepGoing() override { return true; }
        void Done(size_t done, size_t, const EntryResult&) override {
            if (done == 1) {
                makeFile(m_dir + "/new/p/untouched", "rewritten\n");
                EXPECT_EQ(std::system(("cd '" + m_dir + "/new' && tar -czf ../new.tgz p").c_str()), 0);
            }
        }
        std::string m_dir;
    } rewriting(m_dir.Path());
    const TreeMergeResult result = MergeTree(run, false, rewriting);
    size_t changed = 0;
    for (const EntryResult& entry : result.entries) {
        changed += entry.action == EntryAction::Failed &&
                   entry.failure.outcome == platform::MergeOutcome::SourceChanged;
    }
    const ActionCounts counts = result.Counts();
    EXPECT_LE(counts.copied + counts.merged, 1u) << "only the file done before the change";
    EXPECT_GE(changed, 3u);
    EXPECT_NE(Tree(m_dir / "from-archives").at("/untouched"), "rewritten\n");
}

// A member of an archive that both folders hold, compared inside it, has no merge file of
// its own: the merge tree holds the archive as one file, which neither the tree merge nor
// a single copy writes into.
TEST_F(ArchiveTreeMergeTest, MembersOfAnArchiveWithinTheTreesAreLeft) {
    makeFile(m_dir / "inner/new/lib/a.js", "new\n");
    makeFile(m_dir / "inner/old/lib/a.js", "old\n");
    makeFile(m_dir / "inner/new/README", "r\n");
    makeFile(m_dir / "inner/old/README", "r\n");
    const std::string dir = m_dir.Path();
    ASSERT_EQ(std::system(("cd '" + dir + "/inner/new' && zip -qr '" + dir +
                           "/new/p/app.zip' lib README && cd ../old && zip -qr '" + dir +
                           "/old/p/app.zip' lib README && cp '" + dir + "/old/p/app.zip' '" + dir +
                           "/from-folders/app.zip'")
                              .c_str()),
              0);
    ::setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
    QuietHost host;
    RunRequest request{{m_dir / "new/p", m_dir / "old/p", m_dir / "from-folders"}, {"*"}, 1};
    request.compareInsideArchives = true;
    const RunResult run = RunComparison(request, host);
    ASSERT_EQ(run.Paths(ResultKind::Changed).back(), "/app.zip/lib/a.js");
    GoingOnHost merging;
    const TreeMergeResult result = MergeTree(run, false, merging);
    const auto member = std::find_if(result.entries.begin(), result.entries.end(),
                                     [](const EntryResult& entry) {
                                         return entry.relPath == "/app.zip/lib/a.js";
                                     });
    ASSERT_NE(member, result.entries.end());
    EXPECT_EQ(member->action, EntryAction::Left);
    EXPECT_EQ(member->left, LeftReason::InsideArchive);
    const std::string before = readFile(m_dir / "old/p/app.zip");
    EXPECT_EQ(readFile(m_dir / "from-folders/app.zip"), before);

    const platform::MergeResult copy = CopyToMergeFrom(
        m_dir / "new/p/app.zip/lib/a.js", m_dir / "from-folders", "/app.zip/lib/a.js", true);
    EXPECT_EQ(copy.outcome, platform::MergeOutcome::InsideArchive);
    EXPECT_EQ(copy.path, m_dir / "from-folders/app.zip");
    EXPECT_EQ(readFile(m_dir / "from-folders/app.zip"), before);
}

} // namespace

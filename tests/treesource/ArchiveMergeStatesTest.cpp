/*
 * Compares a new and an old tree with a merge tree beside them, first as plain folders and then
 * with either or both of the two packed as archives, and requires the same entries and merge
 * states each time. The fixture writes the three trees from kCases before each test, Archive packs
 * one side as it stands on disk when called, and Entries runs the comparison. The merge tree stays
 * a folder throughout. The runs of one test share one host, so the troubles checked at the end are
 * those of the whole test.
 */
#include "engine/ContentRule.h"
#include "engine/RunHost.h"
#include "tests/engine/RecordingHost.h"
#include "tests/support/TempDir.h"
#include "tests/treesource/ArchiveWriter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

using namespace engine;

namespace {

// Write-only for root as well: it opens for reading, and its read fails.
constexpr const char* kWriteOnly = "/sys/bus/cpu/uevent";

// The path is taken below the top of each tree. An optional without a value means that no file is
// written on that side, which is not the same as an empty file.
struct Case {
    const char* path;
    std::optional<std::string> newBytes, oldBytes, mergeBytes;
};
constexpr std::nullopt_t kAbsent = std::nullopt;

// Every merge state for each kind of entry, and merge files that differ from the old one
// only in their line ends or only in their bytes, not their size.
const Case kCases[] = {
    {"changed-untouched", "new\n", "old\n", "old\n"},
    {"changed-taken", "new\n", "old\n", "new\n"},
    {"changed-both", "new\n", "old\n", "mine\n"},
    {"changed-missing", "new\n", "old\n", kAbsent},
    {"sub/same-size", "new\n", "old\n", "odd\n"},
    {"sub/crlf", "a\nnew\n", "a\nold\n", "a\r\nold\r\n"},
    {"sub/space", "a\nnew\n", "a\nold\n", "a\n  old\n"},
    {"added-taken", "new\n", kAbsent, "new\n"},
    {"added-both", "new\n", kAbsent, "mine\n"},
    {"added-missing", "new\n", kAbsent, kAbsent},
    {"deleted-untouched", kAbsent, "old\n", "old\n"},
    {"deleted-taken", kAbsent, "old\n", kAbsent},
    {"deleted-both", kAbsent, "old\n", "mine\n"},
    {"same", "same\n", "same\n", "mine\n"},
};

const ArchiveKind kTarGz{"tar.gz", ARCHIVE_FORMAT_TAR_USTAR, ARCHIVE_FILTER_GZIP};
const ArchiveKind kZip{"zip", ARCHIVE_FORMAT_ZIP, ARCHIVE_FILTER_NONE};

class ArchiveMergeStatesTest : public testing::Test {
protected:
    void SetUp() override {
        makeDir(m_dir / "merge");
        for (const Case& c : kCases) {
            Put("new/top/", c.path, c.newBytes);
            Put("old/top/", c.path, c.oldBytes);
            Put("merge/", c.path, c.mergeBytes);
        }
    }
    void Put(const std::string& side, const std::string& path,
             const std::optional<std::string>& bytes) {
        if (bytes) {
            makeFile(m_dir / (side + path), *bytes);
        }
    }
    // The members are put below one folder "top", which the run takes off again: the entries must
    // match those of a run whose roots are new/top and old/top.
    std::string Archive(const char* side, const ArchiveKind& kind) {
        const std::string path = m_dir / (std::string(side) + "." + kind.label);
        WriteArchive(path, kind, MembersOf(m_dir / (std::string(side) + "/top"), "top"));
        return path;
    }
    // A failed run is reported with EXPECT, as gtest's ASSERT macros return without a value and so
    // cannot be used in a function that returns one.
    std::vector<ResultEntry> Entries(const std::string& newRoot, const std::string& oldRoot,
                                     const ContentRule& rule = {}) {
        RunRequest request{{newRoot, oldRoot, m_dir / "merge"}, {"*"}};
        request.ignoreLineEnds = rule.ignoreLineEnds;
        request.lineOptions = rule.lineOptions;
        const RunResult result = RunComparison(request, m_host);
        EXPECT_EQ(result.outcome, RunOutcome::Completed);
        return result.Entries();
    }

    TempDir m_dir;
    RecordingHost m_host;
};

// Entries are matched by position, so their order counts too. The sizes are asserted first because
// the loop indexes both lists; a failure there leaves this helper only, not the test that called
// it.
void ExpectSameEntries(const std::vector<ResultEntry>& got,
                       const std::vector<ResultEntry>& folders) {
    ASSERT_EQ(got.size(), folders.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].kind, folders[i].kind) << folders[i].relPath;
        EXPECT_EQ(got[i].relPath, folders[i].relPath);
        EXPECT_EQ(got[i].merge, folders[i].merge) << folders[i].relPath;
    }
}

// An archive on either side gives each listed file the merge state the unpacked folders
// give it, with line ends counted or not, and under a line option.
TEST_F(ArchiveMergeStatesTest, EachEntryHasTheStateItsUnpackedFoldersGive) {
    ContentRule space;
    space.lineOptions.ignoreAllSpace = true;
    for (const ContentRule& rule : {ContentRule{}, ContentRule{true}, space}) {
        SCOPED_TRACE(std::to_string(rule.ignoreLineEnds) + std::to_string(rule.ComparesLines()));
        const std::vector<ResultEntry> folders = Entries(m_dir / "new/top", m_dir / "old/top", rule);
        // kCases has 14 rows, but "same" holds equal bytes in new and old, so it is not listed,
        // although its merge file differs from both.
        ASSERT_EQ(folders.size(), 13u);
        // "/added-both" would sort ahead of this path, so the order expected here puts changed
        // files before added ones.
        ASSERT_EQ(folders[0].relPath, "/changed-both");
        EXPECT_EQ(folders[0].merge, MergeFact{MergeState::Both});
        const auto spaced = std::find_if(folders.begin(), folders.end(), [](const ResultEntry& e) {
            return e.relPath == "/sub/space";
        });
        // The merge file "a\n  old\n" differs from the old one by two leading blanks. When all
        // space is ignored it equals the old file and is Untouched; otherwise it matches neither
        // the old nor the new one and is Both.
        ASSERT_NE(spaced, folders.end());
        EXPECT_EQ(spaced->merge.state,
                  rule.ComparesLines() ? MergeState::Untouched : MergeState::Both);
        // Each kind is run with archives on both sides, then on the new side only, then on the old
        // side only, always against the folder result for the same rule.
        for (const ArchiveKind& kind : {kTarGz, kZip}) {
            SCOPED_TRACE(kind.label);
            const std::string newArchive = Archive("new", kind);
            const std::string oldArchive = Archive("old", kind);
            ExpectSameEntries(Entries(newArchive, oldArchive, rule), folders);
            ExpectSameEntries(Entries(newArchive, m_dir / "old/top", rule), folders);
            ExpectSameEntries(Entries(m_dir / "new/top", oldArchive, rule), folders);
        }
    }
    // This covers 21 runs: for each of the three rules, one on folders and three for each of the
    // two kinds of archive.
    EXPECT_TRUE(m_host.m_trouble.empty());
}

// What is no file in the merge tree is no merge file; a merge file that cannot be read is
// unreadable with its reason, noted as the trees' own troubles are.
TEST_F(ArchiveMergeStatesTest, OddMergeEntriesAreAbsentOrUnreadable) {
    ::unlink((m_dir / "merge/changed-untouched").c_str());
    // Opening a fifo for reading waits until something opens it for writing, so a run that opened
    // this entry like a file would hang instead of failing.
    ASSERT_EQ(::mkfifo((m_dir / "merge/changed-untouched").c_str(), 0600), 0);
    ::unlink((m_dir / "merge/changed-taken").c_str());
    makeDir(m_dir / "merge/changed-taken");
    ::unlink((m_dir / "merge/changed-both").c_str());
    // Seen through the link this is a regular file, so it counts as a merge file, unlike the fifo
    // and the folder, and the failed read must come out as its error.
    ASSERT_EQ(::symlink(kWriteOnly, (m_dir / "merge/changed-both").c_str()), 0);
    const std::vector<ResultEntry> entries =
        Entries(Archive("new", kTarGz), Archive("old", kTarGz));
    const auto factOf = [&](const std::string& path) {
        for (const ResultEntry& entry : entries) {
            if (entry.relPath == path) {
                return entry.merge;
            }
        }
        return MergeFact{};
    };
    EXPECT_EQ(factOf("/changed-untouched"), MergeFact{MergeState::Missing});
    EXPECT_EQ(factOf("/changed-taken"), MergeFact{MergeState::Missing});
    EXPECT_EQ(factOf("/changed-both").state, MergeState::Unreadable);
    EXPECT_NE(factOf("/changed-both").error, 0);
    // The fifo and the folder count as missing and leave no note, so the unreadable file alone is
    // noted. Searching backwards from position 0 can only match at the start, so the note has to
    // begin with the path in the merge tree.
    ASSERT_EQ(m_host.m_trouble.size(), 1u);
    EXPECT_EQ(m_host.m_trouble[0].rfind(m_dir / "merge/changed-both: ", 0), 0u)
        << m_host.m_trouble[0];
}

} // namespace
